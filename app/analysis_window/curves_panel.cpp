/*
 * Shows the curves of a document as a coloured list and passes on what the user does with it. A
 * change of row and the two buttons leave as signals, and nothing here changes the document.
 * ShowCurves and ShowChosen set the list with its signals blocked, so an update from outside is
 * not reported back as a choice.
 */
#include "app/analysis_window/curves_panel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/window_widgets.h"
#include "presentation/analysis_document.h"

namespace tscsim {

// Sources and Curves are read with the same index, so they must run in step. The number shown is
// the index plus one.
QStringList CurveNames(const TAnalysisDocument& document) {
  QStringList names;
  for (std::size_t c = 0; c < document.Sources().size(); ++c) {
    names << TCurvesPanel::tr("%1: %2 (%3 点)")
                 .arg(c + 1)
                 .arg(QFileInfo(QFile::decodeName(document.Sources()[c].Path.c_str())).fileName())
                 .arg(document.Curves()[c].size());
  }
  return names;
}

TCurvesPanel::TCurvesPanel(QWidget* parent) : QGroupBox(tr("測定曲線"), parent) {
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("CurveList"));
  list_->setAccessibleName(tr("測定曲線の一覧"));
  list_->setMaximumHeight(80);
  connect(list_, &QListWidget::currentRowChanged, this, &TCurvesPanel::CurveChosen);
  layout->addWidget(BuddyLabel(tr("読み込んだ曲線(&C):"), list_));
  // The buttons beside the list: the right panel has height to spare for none.
  auto* listAndButtons = new QHBoxLayout;
  listAndButtons->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* open = Button(tr("開く(&O)..."), "OpenCurvesButton");
  QPushButton* remove = Button(tr("外す(&D)"), "RemoveCurveButton");
  connect(open, &QPushButton::clicked, this, &TCurvesPanel::OpenClicked);
  // The row is read at the click, and is -1 when the list has no current row.
  connect(remove, &QPushButton::clicked, this, [this] { emit RemoveClicked(list_->currentRow()); });
  buttons->addWidget(open);
  buttons->addWidget(remove);
  buttons->addStretch();
  listAndButtons->addLayout(buttons);
  layout->addLayout(listAndButtons);
}

void TCurvesPanel::ShowCurves(const QStringList& names, int chosen) {
  // clear() and setCurrentRow() move the current row and would otherwise emit CurveChosen.
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (int c = 0; c < names.size(); ++c) {
    auto* item = new QListWidgetItem(names[c]);
    // The colour depends on the row alone, so a curve that moves up in the list takes the colour
    // of its new row.
    item->setForeground(TAnalysisChart::CurveColour(c));
    list_->addItem(item);
  }
  list_->setCurrentRow(chosen);
}

void TCurvesPanel::ShowChosen(int curve) {
  const QSignalBlocker quiet(list_);
  list_->setCurrentRow(curve);
}

}  // namespace tscsim

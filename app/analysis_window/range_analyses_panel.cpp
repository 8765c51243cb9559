#include "app/analysis_window/range_analyses_panel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/analysis_window/window_widgets.h"

namespace tscsim {

TRangeAnalysesPanel::TRangeAnalysesPanel(QWidget* parent) : QGroupBox(tr("解析"), parent) {
  // The buttons in a column beside the results: the row of them was wider
  // than the chart, and the window than a 1280 pixel screen.
  auto* layout = new QHBoxLayout(this);
  auto* buttons = new QVBoxLayout;
  QPushButton* select = Button(tr("範囲をドラッグで選ぶ"), "SelectRangeButton");
  select->setCheckable(true);
  connect(select, &QPushButton::toggled, this, &TRangeAnalysesPanel::RangeSelectingToggled);
  // Without a range the classic analyses take their automatic ones again.
  QPushButton* clear = Button(tr("範囲を解除"), "ClearRangeButton");
  connect(clear, &QPushButton::clicked, this, &TRangeAnalysesPanel::ClearRangeClicked);
  QPushButton* rise = Button(tr("初期立ち上がり"), "InitialRiseButton");
  QPushButton* shape = Button(tr("ピーク形状 (Chen)"), "PeakShapeButton");
  QPushButton* peaks = Button(tr("解析的ピーク"), "AnalyticPeakButton");
  connect(rise, &QPushButton::clicked, this, &TRangeAnalysesPanel::InitialRiseClicked);
  connect(shape, &QPushButton::clicked, this, &TRangeAnalysesPanel::PeakShapeClicked);
  connect(peaks, &QPushButton::clicked, this, &TRangeAnalysesPanel::AnalyticPeaksClicked);
  for (QPushButton* button : {select, clear, rise, shape, peaks}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  text_ = ReadOnlyText(tr("解析の結果"), "AnalysesText");
  text_->setMaximumHeight(QWIDGETSIZE_MAX);
  layout->addWidget(text_, 1);
}

void TRangeAnalysesPanel::AddLine(const QString& line) {
  text_->appendPlainText(line);
}

QString TRangeAnalysesPanel::Text() const {
  return text_->toPlainText();
}

}  // namespace tscsim

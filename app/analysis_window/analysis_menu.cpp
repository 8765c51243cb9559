/*
 * Adds a menu to the main window whose actions open the analysis window, a file choice for curves,
 * or the band model dialog. The two windows are created on demand as children of the main window
 * and found again by type, so no pointer is stored anywhere.
 */
#include "app/analysis_window/analysis_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/band_model_dialog.h"

namespace tscsim {

namespace {

void ShowWindow(TAnalysisWindow& analysis) {
  // Showing a window that is already visible does not bring it forward, hence raise and
  // activateWindow too.
  analysis.show();
  analysis.raise();
  analysis.activateWindow();
}

}  // namespace

TAnalysisWindow& AnalysisWindowOf(QMainWindow& window) {
  // The empty name matches any name, so the type alone decides.
  auto* analysis = window.findChild<TAnalysisWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (analysis == nullptr) {
    analysis = new TAnalysisWindow(&window);
    // As a child it is deleted with the main window; the flag makes it a window of its own instead
    // of an embedded widget.
    analysis->setWindowFlag(Qt::Window);
  }
  return *analysis;
}

void AddAnalysisMenu(QMainWindow& window) {
  QMenu* menu =
      window.menuBar()->addMenu(QCoreApplication::translate("tscsim::AnalysisMenu", "解析"));
  menu->setObjectName(QStringLiteral("Analysis1"));
  QAction* open =
      menu->addAction(QCoreApplication::translate("tscsim::AnalysisMenu", "解析ウィンドウ"));
  open->setObjectName(QStringLiteral("AnalysisWindow1"));
  QAction* curve =
      menu->addAction(QCoreApplication::translate("tscsim::AnalysisMenu", "測定曲線を開く"));
  curve->setObjectName(QStringLiteral("OpenMeasured1"));
  QAction* band =
      menu->addAction(QCoreApplication::translate("tscsim::AnalysisMenu", "バンドモデル..."));
  band->setObjectName(QStringLiteral("BandModel1"));
  QObject::connect(band, &QAction::triggered, &window, [&window] {
    auto* dialog = window.findChild<TBandModelDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) dialog = new TBandModelDialog(&window);
    dialog->show();
    dialog->raise();
  });
  QObject::connect(open, &QAction::triggered, &window,
                   [&window] { ShowWindow(AnalysisWindowOf(window)); });
  QObject::connect(curve, &QAction::triggered, &window, [&window] {
    TAnalysisWindow& analysis = AnalysisWindowOf(window);
    // Shown first, so that the file dialog opens over a visible parent.
    ShowWindow(analysis);
    analysis.ChooseAndOpenCurves();
  });
}

}  // namespace tscsim

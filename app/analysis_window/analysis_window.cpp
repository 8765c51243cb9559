// The analysis window put together: the chart side (the chart, the
// residuals, the range and the analyses of it; the classic analyses on a tab
// of their own) beside the panels of the curves, the model and the fit, each
// panel's edits wired to the command that makes them.
#include "app/analysis_window/analysis_window.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_help.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/analysis_window/curves_panel.h"
#include "app/analysis_window/fit_panel.h"
#include "app/analysis_window/fit_runner.h"
#include "app/analysis_window/range_analyses_panel.h"
#include "app/analysis_window/range_fields.h"
#include "app/analysis_window/residual_plot.h"
#include "app/analysis_window/result_panel.h"
#include "app/analysis_window/sentence_end.h"
#include "app/analysis_window/window_texts.h"
#include "app/error_display.h"
#include "app/tab_bar_accessible.h"

namespace tscsim {

// Shows an error in a modal box and returns only when the user has closed it. The message goes
// through EndedSentences first, so callers may pass text without its final stop.
void ShowPlainErrorBox(QWidget* owner, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ErrorBoxTitle(), EndedSentences(message), QMessageBox::Ok,
                  owner);
  // With Qt's default of guessing the format, a message or file name holding something like "<b>"
  // could be drawn as markup instead of being shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The order matters: the document gets its model before the model panel is built from it, every
// panel and the runner exist before ConnectPanels uses their pointers, and the panels are filled
// from the document only after that.
TAnalysisWindow::TAnalysisWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("AnalysisWindow"));
  setWindowTitle(tr("解析"));
  setAcceptDrops(true);
  InstallTabBarAccessible();
  TModelSetup model;
  // The window starts with one first-order level: E = 0.8 eV, escape frequency 1e8, trap density
  // 1e13. The last value, the shape, is 0 because first order uses none.
  model.Levels = {{TKinetics::First, 0.8, 1e8, 1e13, 0}};
  document_.SetModel(model);

  QWidget* chartSide = BuildChartSide();
  // The right panel fits a 1280 x 1024 screen without scrolling; a smaller
  // one scrolls it.
  auto* panel = new QWidget;
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  curvesPanel_ = new TCurvesPanel;
  modelPanel_ = new TModelPanel(document_.Model());
  fitPanel_ = new TFitPanel;
  resultPanel_ = new TResultPanel;
  // The result view is placed inside the fit panel, not in this layout; the window keeps the
  // pointer so that ResultText can read it.
  fitPanel_->AddResultView(resultPanel_);
  panelLayout->addWidget(curvesPanel_);
  panelLayout->addWidget(modelPanel_);
  panelLayout->addWidget(fitPanel_, 1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ControlPanel"));
  scroll->setWidget(panel);
  // Lets the panel grow with the scroll area; otherwise it would keep its own preferred size and
  // leave a gap in a wide window.
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(560);

  // The curves and the model on one tab, the classic analyses' plots on another.
  classic_ = new TClassicAnalysesPanel;
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("ChartTabs"));
  tabs_->setAccessibleName(tr("グラフ"));
  tabs_->tabBar()->setAccessibleName(tr("グラフの切り替え"));
  tabs_->addTab(chartSide, tr("曲線とモデル"));
  tabs_->addTab(classic_, tr("古典的解析"));

  auto* main = new QSplitter(Qt::Horizontal);
  main->addWidget(tabs_);
  main->addWidget(scroll);
  main->setStretchFactor(0, 3);
  main->setStretchFactor(1, 2);
  setCentralWidget(main);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("Status"));
  status_->setAccessibleName(tr("状態"));
  status_->setTextFormat(Qt::PlainText);
  statusBar()->addWidget(status_, 1);

  runner_ = new TFitRunner(this);
  ConnectPanels();
  BuildMenus();
  AddAnalysisHelp(*this);
  // Tooltips are attached by object name, so this has to follow the building of all inputs, and an
  // input whose object name changes no longer matches its tooltip.
  AddAnalysisToolTips(*this);
  modelPanel_->ShowHeating(document_.Model().Heating);
  modelPanel_->ShowLevels(document_.Model().Levels, std::nullopt);
  Redraw();
  // These two come last, so that the starting model and the filling of the panels count neither as
  // unsaved work nor as a step to undo.
  MarkSaved();
  ForgetHistory();
  // On a screen of 1024 lines the right panel's full height, below the
  // frame's title; on a smaller one less, the panel then scrolling.
  resize(1280, screen()->availableGeometry().height() >= 1000 ? 960 : 820);
}

// The widgets made with new need no delete here: layouts, splitters, tabs and the main window
// become their Qt parents and destroy them.
TAnalysisWindow::~TAnalysisWindow() = default;

// Builds the first tab's contents and sets the chart, residual, readout, checkbox, range field and
// analyses members on the way. The returned widget has no parent until the caller adds it to the
// tabs.
QWidget* TAnalysisWindow::BuildChartSide() {
  chart_ = new TAnalysisChart;
  chart_->setObjectName(QStringLiteral("AnalysisChart"));
  chart_->setAccessibleName(tr("グラフ"));
  chart_->setMinimumSize(520, 340);
  residuals_ = new TResidualPlot;
  cursor_ = new QLabel(tr("T = —  I = —"));
  cursor_->setObjectName(QStringLiteral("CursorReadout"));
  cursor_->setAccessibleName(tr("カーソルの位置"));
  cursor_->setAccessibleDescription(cursor_->text());
  cursor_->setTextFormat(Qt::PlainText);
  logCurrent_ = new QCheckBox(tr("電流軸を対数に(&L)"));
  logCurrent_->setObjectName(QStringLiteral("LogCurrent"));
  // The spoken name repeats the label without its "(&L)" shortcut mark.
  logCurrent_->setAccessibleName(tr("電流軸を対数に"));

  auto* chartSide = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartSide);
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(chart_);
  splitter->addWidget(residuals_);
  // Extra height is shared 4 to 1: of 500 more pixels the chart gets about 400 and the residuals
  // 100.
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  chartLayout->addWidget(splitter, 1);
  auto* chartBar = new QHBoxLayout;
  chartBar->addWidget(logCurrent_);
  rangeFields_ = new TRangeFields;
  chartBar->addWidget(rangeFields_);
  chartBar->addStretch();
  chartBar->addWidget(cursor_);
  chartLayout->addLayout(chartBar);
  // The analyses of a dragged range beside the chart they are dragged on.
  analyses_ = new TRangeAnalysesPanel;
  chartLayout->addWidget(analyses_);
  return chartSide;
}

// Panels only send signals; the window turns them into commands on the document, the chart or the
// runner. Call it once: a second call would connect everything again and run each command twice
// per signal.
void TAnalysisWindow::ConnectPanels() {
  connect(chart_, &TAnalysisChart::CursorMoved, this, [this](double t, double i) {
    // The unit is looked up at each move, so the readout follows a switch between A and a.u.
    cursor_->setText(QStringLiteral("T = %1 K  I = %2 %3")
                         .arg(Shown(t), Shown(i), CurrentUnit(document_.Model().ArbitraryUnits)));
    // A screen reader reads the label's name, which stays "カーソルの位置".
    cursor_->setAccessibleDescription(cursor_->text());
  });
  connect(logCurrent_, &QCheckBox::toggled, this,
          [this](bool on) { Guarded([&] { chart_->SetLogCurrent(on); }); });
  // Shared by the clear button and the typed fields. The button also has to empty the fields,
  // while RangeCleared comes from the fields themselves. The connections hold copies of this
  // lambda, since the local one ends with the function.
  const auto clearRange = [this] {
    chart_->ClearSelectedRange();
    ShowStatus(tr("範囲なし"), /*sentence=*/false);
  };
  connect(analyses_, &TRangeAnalysesPanel::RangeSelectingToggled, chart_,
          &TAnalysisChart::SetRangeSelecting);
  connect(analyses_, &TRangeAnalysesPanel::ClearRangeClicked, this, [this, clearRange] {
    rangeFields_->Clear();
    clearRange();
  });
  connect(analyses_, &TRangeAnalysesPanel::InitialRiseClicked, this, [this] { ShowInitialRise(); });
  connect(analyses_, &TRangeAnalysesPanel::PeakShapeClicked, this, [this] { ShowPeakShape(); });
  connect(analyses_, &TRangeAnalysesPanel::AnalyticPeaksClicked, this,
          [this] { ShowAnalyticPeaks(); });
  // The range travels both ways: typed limits go to the chart here, and a range dragged on the
  // chart is written back to the fields below.
  connect(rangeFields_, &TRangeFields::RangeTyped, chart_, &TAnalysisChart::SetSelectedRange);
  connect(rangeFields_, &TRangeFields::RangeCleared, this, clearRange);
  connect(chart_, &TAnalysisChart::RangeSelected, this, [this](double low, double high) {
    rangeFields_->ShowRange(low, high);
    ShowStatus(tr("範囲 %1 K – %2 K").arg(Shown(low), Shown(high)), /*sentence=*/false);
  });
  connect(classic_, &TClassicAnalysesPanel::Failed, this,
          [this](const QString& message) { ShowPlainErrorBox(this, message); });
  connect(classic_, &TClassicAnalysesPanel::AnalyseRequested, this,
          [this] { RunClassicAnalysis(); });

  connect(curvesPanel_, &TCurvesPanel::CurveChosen, this, &TAnalysisWindow::ChooseCurve);
  connect(curvesPanel_, &TCurvesPanel::OpenClicked, this, [this] { ChooseAndOpenCurves(); });
  connect(curvesPanel_, &TCurvesPanel::RemoveClicked, this, &TAnalysisWindow::RemoveCurve);

  connect(modelPanel_, &TModelPanel::SettingsTyped, this, &TAnalysisWindow::SettingsTyped);
  connect(modelPanel_, &TModelPanel::HeatingChosen, this, &TAnalysisWindow::HeatingChosen);
  connect(modelPanel_, &TModelPanel::UnitsChosen, this, &TAnalysisWindow::UnitsChosen);
  connect(modelPanel_, &TModelPanel::LevelValueTyped, this, &TAnalysisWindow::LevelValueTyped);
  connect(modelPanel_, &TModelPanel::KineticsChosen, this, &TAnalysisWindow::KineticsChosen);
  connect(modelPanel_, &TModelPanel::AddLevelClicked, this, [this] { AddLevel(); });
  connect(modelPanel_, &TModelPanel::RemoveLevelClicked, this, [this] { RemoveLevel(); });
  connect(modelPanel_, &TModelPanel::Fault, this,
          [this](const QString& message) { ShowStatus(message); });

  connect(fitPanel_, &TFitPanel::RequestEdited, this,
          [this](const TFitSetup& request, bool typing) {
            // The document takes the new request before the change is recorded, so the record
            // holds the edited state.
            document_.SetRequest(request);
            RecordChange(typing);
          });
  // Both the curves panel and the fit panel can choose the curve; one handler serves them, so the
  // choice is made in the same way from either.
  connect(fitPanel_, &TFitPanel::CurveChosen, this, &TAnalysisWindow::ChooseCurve);
  connect(fitPanel_, &TFitPanel::FitClicked, this, [this] { StartFit(); });
  connect(fitPanel_, &TFitPanel::CancelClicked, this, [this] { CancelFit(); });
  // The fit runs on its own thread, so StartFit does not deliver a result: progress goes straight
  // to the panel, and the outcome arrives later through Finished or Failed.
  connect(runner_, &TFitRunner::Progressed, fitPanel_, &TFitPanel::ShowProgress);
  connect(runner_, &TFitRunner::Finished, this, &TAnalysisWindow::FitFinished);
  connect(runner_, &TFitRunner::Failed, this, &TAnalysisWindow::FitFailed);
}

QCustomPlot* TAnalysisWindow::ResidualPlot() const {
  // The conversion to the base class needs the full definition of TResidualPlot, which this file
  // includes.
  return residuals_;
}

QTableWidget* TAnalysisWindow::LevelTable() const {
  return modelPanel_->LevelTable();
}

QString TAnalysisWindow::ResultText() const {
  return resultPanel_->toPlainText();
}

QString TAnalysisWindow::AnalysesText() const {
  return analyses_->Text();
}

// Pass sentence = false for bare phrases such as a range, which then get no final stop. The text
// is repeated as the accessible description because the label's accessible name stays fixed.
void TAnalysisWindow::ShowStatus(const QString& text, bool sentence) {
  const QString shown = sentence ? EndedSentences(text) : text;
  status_->setText(shown);
  status_->setAccessibleDescription(shown);
}

// ---- Drag and drop ----

void TAnalysisWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only if the drag was accepted here. Any URL is let in at this point, web
  // links too; dropEvent sorts them.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Analysis files open at once, while other files are collected and opened together at the end.
// Dropping a.csv, b.tscana and c.csv opens b first, then a and c in one call, whatever their order
// in the drop.
void TAnalysisWindow::dropEvent(QDropEvent* event) {
  QStringList curves;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString file = url.toLocalFile();
    // The ending is compared without regard to case, so "X.TSCANA" is an analysis too; every other
    // local file is taken for a curve.
    if (file.endsWith(QStringLiteral(".tscana"), Qt::CaseInsensitive)) {
      OpenAnalysis(file);
    } else {
      curves << file;
    }
  }
  event->acceptProposedAction();
  if (!curves.isEmpty()) OpenCurves(curves);
}

}  // namespace tscsim

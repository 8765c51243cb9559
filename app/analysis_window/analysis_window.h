// The analysis window: measured curves beside the model's curve, the table of
// trap levels, the fit (on a thread of its own, with progress and cancel),
// the residuals, the analyses of a dragged range, and the files it writes and
// reads. What it holds is one analysis document; its panels show parts of it
// and report the user's edits, which the window makes as the document's
// commands. Every command runs inside one guard that shows an escaped error
// as a plain-text box; the window then goes on with nothing on it lost.
#pragma once

#include <QMainWindow>
#include <QSize>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/classic_analysis_views.h"
#include "app/analysis_window/model_panel.h"
#include "core/curve.h"
#include "presentation/analysis_document.h"
#include "presentation/analysis_file.h"

class QCheckBox;
class QCustomPlot;
class QLabel;
class QTableWidget;
class QTabWidget;
class QUndoStack;

namespace tscsim {

class TAnalysisChart;
class TClassicAnalysesPanel;
class TCurvesPanel;
class TFitPanel;
class TFitRunner;
class TRangeAnalysesPanel;
class TRangeFields;
class TResidualPlot;
class TResultPanel;

class TAnalysisWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TAnalysisWindow(QWidget* parent = nullptr);
  ~TAnalysisWindow() override;

  // Table columns.
  using TColumn = TLevelColumn;
  using enum TLevelColumn;

  // ---- Commands (each guarded) ----
  // Opens the files with the options, or asks for them (with a preview) when
  // none are given. Files that cannot be read are named in one box; the
  // others are added.
  void OpenCurves(const QStringList& files, std::optional<TCurveSource> options = std::nullopt);
  void ChooseAndOpenCurves();  // file dialog, then OpenCurves
  void RemoveCurve(int index);
  void AddLevel();
  void RemoveLevel();
  void StartFit();
  void CancelFit();
  void CopyResultTable();
  void SaveCsv(const QString& fileName);
  void SaveResultJson(const QString& fileName);
  // .png or .svg: the chart and the residuals, at size (invalid: as on screen).
  void SaveChart(const QString& fileName, QSize size = {});
  void SaveAnalysis(const QString& fileName);
  void OpenAnalysis(const QString& fileName);
  void ShowInitialRise();
  void ShowPeakShape();
  void ShowAnalyticPeaks();
  // The chosen classic analysis of the chosen curve, on the tab of its plot.
  void RunClassicAnalysis();

  // ---- What the window shows ----
  const TAnalysisDocument& Document() const { return document_; }
  const std::vector<TCurvePoints>& Curves() const { return document_.Curves(); }
  const std::vector<TCurveSource>& Sources() const { return document_.Sources(); }
  const TModelSetup& Model() const { return document_.Model(); }
  const std::optional<TFitSummary>& Result() const { return document_.Result(); }
  bool FitRunning() const;
  TAnalysisChart* Chart() const { return chart_; }
  QCustomPlot* ResidualPlot() const;
  QTableWidget* LevelTable() const;
  TClassicAnalysesPanel* ClassicAnalyses() const { return classic_; }
  QString AnalysesText() const;
  QString ResultText() const;
  QString ResultTableText() const;  // tab-separated, as copied
  QString AnalysisFileFilter() const;

  // ---- Undo ----
  // What undo and redo bring back: the analysis document (the curves, the
  // model, the fit's request and the result; and which curve was chosen,
  // which is not a change of its own).
  using TState = TAnalysisDocument;
  QUndoStack* UndoStack() const { return undo_; }
  void Restore(const TState& state);

  // ---- Unsaved work ----
  // Whether the curves, model, fit settings or result differ from what was
  // last saved or opened (or from the empty window).
  bool HasUnsavedWork() const;
  // Asks, where there is unsaved work, whether to save it first: true once it
  // is saved or the user lets it go (or there is none); false when the user
  // cancels, and then nothing has changed.
  bool MaySetAside();

 signals:
  void FitEnded();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  template <class Command>
  void Guarded(Command&& command);
  // One undo step for what changed since the last one; typing steps merge.
  void RecordChange(bool typing = false);
  void ForgetHistory();  // an opened analysis starts a history of its own

  QWidget* BuildChartSide();
  void BuildMenus();
  void ConnectPanels();

  // ---- Edits reported by the panels ----
  void ChooseCurve(int index);
  void LevelValueTyped(int row, TLevelColumn column, double value);
  void KineticsChosen(int row, TKinetics kinetics);
  void SettingsTyped(const TModelFields& fields);
  void HeatingChosen(const THeatingSetup& heating);
  void UnitsChosen(bool arbitrary);
  void FitFinished(const TFitOutcome& outcome);
  void FitFailed(const QString& message);

  // ---- What is shown, from the document ----
  void ShowDocument();
  void ShowCurves();
  void ShowModel();  // its settings, units and levels, with the result's errors
  void ShowResult();
  void Redraw();  // the model's curves and the residuals
  void ShowResiduals();
  std::vector<double> SimulationTemperatures() const;
  // A sentence ends in 「。」; a range or a name is shown as it is.
  void ShowStatus(const QString& text, bool sentence = true);

  // The request as the fit runs it, on the chosen curve; throws for rates
  // that are not numbers.
  TFitSetup FitRequest() const;
  TClassicSettings ClassicSettings() const;
  void WriteFile(const QString& fileName, const QByteArray& bytes);
  TAnalysisFile CurrentAnalysis() const;  // throws for rates that are not numbers
  enum class TMissingFile { Found, Skipped, Cancelled };
  TMissingFile LocateMissingFile(std::string& path);
  void MarkSaved();  // what is on the window now counts as saved

  TAnalysisDocument document_;
  std::optional<TAnalysisFile> saved_;  // what was last saved or opened
  QUndoStack* undo_ = nullptr;
  TState shown_;  // the state the undo stack last recorded
  bool restoring_ = false;

  TAnalysisChart* chart_ = nullptr;
  TResidualPlot* residuals_ = nullptr;
  QLabel* cursor_ = nullptr;
  QLabel* status_ = nullptr;
  QCheckBox* logCurrent_ = nullptr;
  TRangeFields* rangeFields_ = nullptr;
  TRangeAnalysesPanel* analyses_ = nullptr;
  TCurvesPanel* curvesPanel_ = nullptr;
  TModelPanel* modelPanel_ = nullptr;
  TFitPanel* fitPanel_ = nullptr;
  TResultPanel* resultPanel_ = nullptr;
  TFitRunner* runner_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  TClassicAnalysesPanel* classic_ = nullptr;
};

// Shows a message in the program's error box as plain text.
void ShowPlainErrorBox(QWidget* owner, const QString& message);

// No exception leaves a command: its message is shown and the window goes on.
template <class Command>
void TAnalysisWindow::Guarded(Command&& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowPlainErrorBox(this, QString::fromUtf8(error.what()));
  }
  RecordChange();
}

}  // namespace tscsim

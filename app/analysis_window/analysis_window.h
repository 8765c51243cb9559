// The analysis window: measured curves beside the model's curve, the table of
// trap levels, the fit (on a thread of its own, with progress and cancel),
// the residuals, the analyses of a dragged range, and the files it writes and
// reads. Every command runs inside one guard that shows an escaped error as a
// plain-text box; the window then goes on with nothing on it lost.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QSize>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/classic_analysis_views.h"
#include "core/curve.h"
#include "presentation/analysis_document.h"
#include "presentation/analysis_file.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QUndoStack;

namespace tscsim {

class TAnalysisChart;
class TClassicAnalysesPanel;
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
  enum TColumn {
    KineticsColumn,
    EnergyColumn,
    FrequencyColumn,
    DensityColumn,
    ShapeColumn,
    EnergyErrorColumn,
    FrequencyErrorColumn,
    DensityErrorColumn,
    ShapeErrorColumn,
    ColumnCount
  };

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
  const std::vector<std::vector<TCurvePoint>>& Curves() const { return curves_; }
  const std::vector<TCurveSource>& Sources() const { return sources_; }
  const TModelSetup& Model() const { return model_; }
  const std::optional<TFitSummary>& Result() const { return result_; }
  bool FitRunning() const;
  TAnalysisChart* Chart() const { return chart_; }
  QCustomPlot* ResidualPlot() const;
  QTableWidget* LevelTable() const { return table_; }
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
  // The document of what the window shows; rates still being typed that are
  // no numbers leave the request as last recorded.
  TState Snapshot() const;
  // One undo step for what changed since the last one; typing steps merge.
  void RecordChange(bool typing = false);
  void ForgetHistory();  // an opened analysis starts a history of its own

  void BuildMenus();
  QWidget* BuildDataBox();
  QWidget* BuildModelBox();
  QWidget* BuildFitBox();
  QWidget* BuildAnalysesBox();
  void FillLevelTable(const std::vector<TLevelParameters>& levels,
                      const std::optional<TFitSummary>& result);
  void SetLevelRow(int row, const TLevelParameters& level, const TLevelResult* result);
  void LevelCellChanged(int row, int column);
  void KineticsChosen(int row, int index);
  void SettingsEdited();
  void UnitsChosen();
  void ShowUnits();  // the units of the model on every label, title and axis
  QString ColumnTitle(int column) const;
  QString CurrentUnit() const;  // "A", or "a.u." for glow curves
  void HeatingEdited();
  void ShowHeating();
  void EnableHeatingFields();
  void ShowCurves();
  void ChooseCurve(int index);
  void ShowSeriesCurve(std::size_t curve);
  TClassicSettings ClassicSettings() const;
  void Redraw();
  void ShowResidualsAndSummary();
  void FitFinished(const TFitOutcome& outcome);
  void FitFailed(const QString& message);
  void SetFitBusy(bool busy);
  void ShowResultSummary();
  std::vector<double> SimulationTemperatures() const;
  TModelSetup ModelOfChosenCurve() const;
  // A sentence ends in 「。」; a range or a name is shown as it is.
  void ShowStatus(const QString& text, bool sentence = true);
  void WriteFile(const QString& fileName, const QByteArray& bytes);
  TAnalysisFile CurrentAnalysis() const;
  enum class TMissingFile { Found, Skipped, Cancelled };
  TMissingFile LocateMissingFile(std::string& path);
  TFitSetup CurrentFitRequest() const;  // throws for rates that are not numbers
  void ShowFitRequest(const TFitSetup& request);
  void ShowModelSettings();
  void MarkSaved();  // what is on the window now counts as saved

  std::vector<TCurveSource> sources_;
  std::vector<std::vector<TCurvePoint>> curves_;
  TModelSetup model_;
  std::optional<TFitSummary> result_;
  bool filling_ = false;
  std::optional<TAnalysisFile> saved_;  // what was last saved or opened
  QUndoStack* undo_ = nullptr;
  TState shown_;  // the state the undo stack last recorded
  bool restoring_ = false;

  TAnalysisChart* chart_ = nullptr;
  TResidualPlot* residuals_ = nullptr;
  QLabel* cursor_ = nullptr;
  QLabel* status_ = nullptr;
  QListWidget* curveList_ = nullptr;
  QCheckBox* logCurrent_ = nullptr;
  QLineEdit* heatingRate_ = nullptr;
  QComboBox* heatingUnit_ = nullptr;
  QComboBox* heatingKind_ = nullptr;
  QLineEdit* heatingRecord_ = nullptr;
  QCheckBox* recordCelsius_ = nullptr;
  QPushButton* chooseRecord_ = nullptr;
  QComboBox* units_ = nullptr;
  QLineEdit* area_ = nullptr;
  QLabel* backgroundLabel_ = nullptr;
  QLineEdit* startTemperature_ = nullptr;
  QLineEdit* background_ = nullptr;
  QTableWidget* table_ = nullptr;
  QSpinBox* fitLevels_ = nullptr;
  QCheckBox* autoLevels_ = nullptr;
  QComboBox* fitCurve_ = nullptr;
  QComboBox* fitBackground_ = nullptr;
  QComboBox* fitWeights_ = nullptr;
  QCheckBox* fitSeries_ = nullptr;
  QLineEdit* seriesRates_ = nullptr;
  QLabel* backgroundShape_ = nullptr;
  QPushButton* fitButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* elapsed_ = nullptr;
  TResultPanel* resultText_ = nullptr;
  TRangeFields* rangeFields_ = nullptr;
  TRangeAnalysesPanel* analyses_ = nullptr;
  TFitRunner* runner_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  TClassicAnalysesPanel* classic_ = nullptr;
  QTimer elapsedTimer_;
  QElapsedTimer fitClock_;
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

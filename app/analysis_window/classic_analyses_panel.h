// The classic analyses on their own tab, each beside the plot it is read
// from: Bucci-Fieschi (ln tau against 1/T), the initial rise (ln I against
// 1/T), the peak shape (the curve with Tm, T1 and T2 marked), the heating-rate
// method (ln(Tm^2/beta) against 1/Tm over the curves and their rates),
// thermal sampling (the compensation plot ln tau0 against E over the partial
// curves) and the released charge (the area under the curve). What each
// method computes and says is in classic_analysis_views.h.
#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/analysis_window/classic_analysis_views.h"
#include "core/curve.h"

class QComboBox;
class QCustomPlot;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tscsim {

class TClassicAnalysesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TClassicAnalysesPanel(QWidget* parent = nullptr);
  ~TClassicAnalysesPanel() override;  // an analysis still running is stopped and joined

  // Analyses the curves by the chosen method with the panel's own settings
  // (the partial curves' method, the polarising voltage and the thickness)
  // put into settings, and shows the plot and values. The analysis runs on a
  // thread of its own: what ends within a moment is shown at once, and
  // throws, as the method's own typed error, when the method cannot give its
  // values (the panel is then cleared); a longer one goes on beside the
  // window, with 中止 and Esc to stop it, and ends in the values or Failed.
  // An analysis still running is stopped first.
  void Analyse(const std::vector<std::vector<TCurvePoint>>& curves, TClassicSettings settings);
  bool Running() const { return job_ != nullptr; }
  void Cancel();
  // How long Analyse waits for an analysis before it lets it go on beside
  // the window (200 ms; with none, every analysis goes on beside it).
  void SetShownAtOnce(std::chrono::milliseconds wait) { shownAtOnce_ = wait; }
  void SetMethod(TClassicMethod method);
  TClassicMethod Method() const;

  QCustomPlot* Plot() const { return plot_; }
  QString ResultText() const;

 signals:
  void AnalyseRequested();
  // An analysis that went on beside the window could not give its values.
  void Failed(const QString& message);

 private:
  struct TJob;
  void Clear();
  void Poll();
  void SetRunning(bool running);
  void Show(const TClassicView& view);
  void ShowMethodOptions();

  QComboBox* method_ = nullptr;
  QComboBox* windows_ = nullptr;
  QComboBox* baseline_ = nullptr;
  QLineEdit* voltage_ = nullptr;
  QLineEdit* thickness_ = nullptr;
  QWidget* samplingOptions_ = nullptr;
  QWidget* chargeOptions_ = nullptr;
  QCustomPlot* plot_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::shared_ptr<TJob> job_;  // the analysis running beside the window
  std::jthread worker_;
  QTimer poll_;
  std::chrono::milliseconds shownAtOnce_{200};
};

}  // namespace tscsim

// The analysis window's fit box: how many levels, which curve, the
// background, the weights and a series' rates; the buttons that run and
// cancel the fit, its progress and the time it has taken; below them the
// view of the result. It shows the fit's request it is given and reports
// each edit as the request it makes; rates still being typed that are no
// numbers are not reported.
#pragma once

#include <QElapsedTimer>
#include <QGroupBox>
#include <QTimer>

#include "presentation/analysis_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tscsim {

class TFitPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit TFitPanel(QWidget* parent = nullptr);

  // The result's view, below the buttons, taking the box's spare height.
  void AddResultView(QWidget* view);

  void ShowRequest(const TFitSetup& request);
  void ShowCurves(const QStringList& names, int chosen);
  void ShowChosen(int curve);
  // The request as the fields make it (its curve left 0). Throws
  // EAnalysisModelError for rates that are not numbers.
  TFitSetup TypedRequest() const;
  // Throws EAnalysisModelError for rates that are not numbers.
  void CheckRates() const { TypedRequest(); }

  // While a fit runs: the fit button off, cancel on, the time counting.
  void SetBusy(bool busy);
  // How far the running fit has come, from 0 to 1.
  void ShowProgress(double fraction);
  double ElapsedSeconds() const { return clock_.elapsed() / 1000.0; }

 signals:
  // typing: an edit of the rates' text, which merges with the next one.
  void RequestEdited(const TFitSetup& request, bool typing);
  void CurveChosen(int curve);
  void FitClicked();
  void CancelClicked();

 private:
  void Edited(bool typing);

  bool filling_ = false;
  QSpinBox* levels_ = nullptr;
  QCheckBox* autoLevels_ = nullptr;
  QComboBox* curve_ = nullptr;
  QComboBox* background_ = nullptr;
  QComboBox* weights_ = nullptr;
  QCheckBox* series_ = nullptr;
  QLineEdit* seriesRates_ = nullptr;
  QPushButton* fitButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QTimer elapsedTimer_;
  QElapsedTimer clock_;
};

}  // namespace tscsim

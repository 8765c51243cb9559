// The classic analyses on their own tab, each beside the plot it is read
// from: Bucci-Fieschi (ln tau against 1/T), the initial rise (ln I against
// 1/T), the peak shape (the curve with Tm, T1 and T2 marked), the heating-rate
// method (ln(Tm^2/beta) against 1/Tm over the curves and their rates),
// thermal sampling (the compensation plot ln tau0 against E over the partial
// curves) and the released charge (the area under the curve). What each
// method computes and says is in classic_analysis_views.h.
#pragma once

#include <QWidget>
#include <vector>

#include "app/analysis_window/classic_analysis_views.h"
#include "core/curve.h"

class QComboBox;
class QCustomPlot;
class QLineEdit;
class QPlainTextEdit;

namespace tscsim {

class TClassicAnalysesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TClassicAnalysesPanel(QWidget* parent = nullptr);

  // Analyses the curves by the chosen method with the panel's own settings
  // (the partial curves' method, the polarising voltage and the thickness)
  // put into settings, and shows the plot and values. Throws
  // EAnalysisModelError with a Japanese message when they cannot give them;
  // the panel is then cleared.
  void Analyse(const std::vector<std::vector<TCurvePoint>>& curves, TClassicSettings settings);
  void SetMethod(TClassicMethod method);
  TClassicMethod Method() const;

  QCustomPlot* Plot() const { return plot_; }
  QString ResultText() const;

 signals:
  void AnalyseRequested();

 private:
  void Clear();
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
};

}  // namespace tscsim

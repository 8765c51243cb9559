// The classic analyses of one measured curve, each beside the plot it is
// read from: Bucci-Fieschi (ln tau against 1/T; E and tau0 from the line of
// the points above 5 % of the peak) and the initial rise (ln I against 1/T
// over the points below a tenth of the peak).
#pragma once

#include <QWidget>
#include <vector>

#include "core/curve.h"

class QComboBox;
class QCustomPlot;
class QPlainTextEdit;

namespace tscsim {

class TClassicAnalysesPanel : public QWidget {
  Q_OBJECT
 public:
  enum TMethod { BucciFieschiMethod, InitialRiseMethod };

  explicit TClassicAnalysesPanel(QWidget* parent = nullptr);

  // Analyses the curve (heated at rate K/min) by the chosen method and shows
  // its plot and values. Throws with the analysis' message when the curve
  // cannot give them; the panel is then cleared.
  void Analyse(const std::vector<TCurvePoint>& curve, double heatingRate);
  void SetMethod(TMethod method);

  QCustomPlot* Plot() const { return plot_; }
  QString ResultText() const;

 signals:
  void AnalyseRequested();

 private:
  void Clear();
  // The points (x = 1/T), those used in the line, and the line itself.
  void ShowPlot(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<bool>& used, double intercept, double slope,
                const QString& yLabel);

  QComboBox* method_ = nullptr;
  QCustomPlot* plot_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace tscsim

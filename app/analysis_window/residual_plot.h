// The residuals below the analysis window's chart: the measured curve less
// the model at each of its temperatures, as dots, in A or in a.u.
#pragma once

#include <vector>

#include <qcustomplot.h>
#include "core/curve.h"

namespace tscsim {

class TResidualPlot : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TResidualPlot(QWidget* parent = nullptr);

  // model: the model's total at each of the curve's temperatures; with no
  // curve (or no model) the plot is empty.
  void ShowResiduals(const std::vector<TCurvePoint>& curve, const std::vector<double>& model);
  void SetArbitraryUnits(bool arbitrary);
};

}  // namespace tscsim

/*
 * Plots measured minus modelled current against temperature as unjoined dots, in the single graph
 * that the constructor adds and ShowResiduals refills.
 */
#include "app/analysis_window/residual_plot.h"

namespace tscsim {

TResidualPlot::TResidualPlot(QWidget* parent) : QCustomPlot(parent) {
  setObjectName(QStringLiteral("ResidualPlot"));
  setAccessibleName(tr("残差"));
  setMinimumHeight(110);
  xAxis->setLabel(tr("温度 T [ K ]"));
  yAxis->setLabel(tr("残差 [ A ]"));
  addGraph();
  graph(0)->setLineStyle(QCPGraph::lsNone);
  graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 3));
  setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  yAxis->setNumberFormat(QStringLiteral("g"));
  yAxis->setNumberPrecision(2);
  yAxis->ticker()->setTickCount(3);
}

void TResidualPlot::ShowResiduals(const std::vector<TCurvePoint>& curve,
                                  const std::vector<double>& model) {
  QVector<double> t, r;
  // Stops at the shorter of the two, so an empty model empties the plot.
  for (std::size_t i = 0; i < curve.size() && i < model.size(); ++i) {
    t.append(curve[i].Temperature);
    r.append(curve[i].Current - model[i]);
  }
  // The last argument tells QCustomPlot that the temperatures are already ascending; it will not
  // sort them, so the curve must come in that order.
  graph(0)->setData(t, r, true);
  rescaleAxes();
  replot(QCustomPlot::rpQueuedReplot);
}

void TResidualPlot::SetArbitraryUnits(bool arbitrary) {
  yAxis->setLabel(arbitrary ? tr("残差 [ a.u. ]") : tr("残差 [ A ]"));
  replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace tscsim

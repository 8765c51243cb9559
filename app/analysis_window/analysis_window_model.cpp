// The analysis window's model: the edits the model panel reports, made on
// the document, and the model's curves and residuals drawn from it.
#include <QTimer>
#include <cmath>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/curve_reading.h"
#include "app/analysis_window/residual_plot.h"
#include "app/analysis_window/result_panel.h"

namespace tscsim {

namespace {

// Points of the model's curve on the chart, both ends included, hence 999 steps. Residuals and CSV
// do not use this grid but the measured temperatures.
constexpr int SimulationPoints = 1000;
constexpr double DefaultLowTemperature = DefaultModelStart,
                 DefaultHighTemperature = 500;  // K, no data

// A kinetics that is not in the list of choices gets the shape 0.
double DefaultShape(TKinetics kinetics) {
  for (const TKineticsEntry& choice : KineticsChoices()) {
    if (choice.Kinetics == kinetics) return choice.DefaultShape;
  }
  return 0;
}

}  // namespace

// Works on a copy of the model and hands it back whole, as the other edits here do. A row outside
// the table or a column without a number of its own is ignored.
void TAnalysisWindow::LevelValueTyped(int row, TLevelColumn column, double value) {
  Guarded([&] {
    TModelSetup model = document_.Model();
    if (row < 0 || row >= static_cast<int>(model.Levels.size())) return;
    TLevelParameters& level = model.Levels[static_cast<std::size_t>(row)];
    // Points into the local copy, so the value has to be written before the model is moved into
    // the document; after the move neither target nor level may be used.
    double* target = column == EnergyColumn      ? &level.Energy
                     : column == FrequencyColumn ? &level.Frequency
                     : column == DensityColumn   ? &level.Density
                     : column == ShapeColumn     ? &level.Shape
                                                 : nullptr;
    if (target == nullptr) return;
    *target = value;
    document_.SetModel(std::move(model));
    Redraw();
  });
}

void TAnalysisWindow::KineticsChosen(int row, TKinetics kinetics) {
  Guarded([&] {
    TModelSetup model = document_.Model();
    if (row < 0 || row >= static_cast<int>(model.Levels.size())) return;
    TLevelParameters& level = model.Levels[static_cast<std::size_t>(row)];
    // Choosing the same kinetics again must stop here, because going on would replace a shape the
    // user typed with the default.
    if (level.Kinetics == kinetics) return;
    level.Kinetics = kinetics;
    // A shape value has its meaning only within one kinetics, so the old one is not carried over.
    level.Shape = DefaultShape(kinetics);
    document_.SetModel(std::move(model));
    // The row is refilled after the combo box's own signal has ended.
    QTimer::singleShot(0, this, [this, row] {
      // The levels are read again when the timer fires, and the row is checked again: a level may
      // have been removed in between.
      const auto& levels = document_.Model().Levels;
      if (row < static_cast<int>(levels.size())) {
        modelPanel_->ShowLevelRow(row, levels[static_cast<std::size_t>(row)]);
      }
    });
    Redraw();
  });
}

// Not run inside Guarded, which would end in RecordChange() without the typing flag; with the
// flag, successive keystrokes merge into one undo step. Redraw handles a failing simulation
// itself.
void TAnalysisWindow::SettingsTyped(const TModelFields& fields) {
  TModelSetup model = document_.Model();
  model.HeatingRate = fields.HeatingRate;
  model.ElectrodeArea = fields.ElectrodeArea;
  model.StartTemperature = fields.StartTemperature;
  model.Background = fields.Background;
  document_.SetModel(std::move(model));
  Redraw();
  RecordChange(/*typing=*/true);
}

// A record is read when chosen; one that cannot be read leaves the model's
// heating as it was.
void TAnalysisWindow::HeatingChosen(const THeatingSetup& heating) {
  Guarded([&] {
    TModelSetup model = document_.Model();
    try {
      model.Heating = WithRecordRead(heating);
    } catch (const Exception&) {
      // The panel already shows the user's new choice, so it is set back to the document's heating
      // before the error goes on to Guarded's box. model.Heating is assigned only if the reading
      // succeeds.
      modelPanel_->ShowHeating(document_.Model().Heating);
      throw;
    }
    document_.SetModel(std::move(model));
    // Shows the heating as it came back from the reading, which may hold more than the panel
    // reported.
    modelPanel_->ShowHeating(document_.Model().Heating);
    Redraw();
  });
}

void TAnalysisWindow::UnitsChosen(bool arbitrary) {
  Guarded([&] {
    // Without this test a repeated report of the same units would throw away a valid fit result
    // below.
    if (arbitrary == document_.Model().ArbitraryUnits) return;
    TModelSetup model = document_.Model();
    model.ArbitraryUnits = arbitrary;
    document_.SetModel(std::move(model));
    // The fit's values and errors were in the other units.
    document_.SetResult(std::nullopt);
    // Has to follow SetResult: the panel is given the document's result, and only an empty one
    // takes the old errors off the level table.
    ShowModel();
    ShowResult();
    Redraw();
  });
}

void TAnalysisWindow::AddLevel() {
  Guarded([&] {
    TModelSetup model = document_.Model();
    if (static_cast<int>(model.Levels.size()) >= AnalysisMaxLevels) {
      throw EAnalysisModelError(tr("準位は %1 個までです").arg(AnalysisMaxLevels).toStdString());
    }
    // The new level starts from the last one, or from fixed values in an empty model, and is moved
    // up by 0.1 so that it does not coincide with its model: 0.8 becomes 0.9 in an empty model,
    // and a last level at 0.95 gives 1.05. It is a copy, so growing the vector cannot invalidate
    // it.
    TLevelParameters level = model.Levels.empty()
                                 ? TLevelParameters{TKinetics::First, 0.8, 1e8, 1e13, 0}
                                 : model.Levels.back();
    level.Energy += 0.1;
    model.Levels.push_back(level);
    document_.SetModel(std::move(model));
    // No errors are passed, because those of a fit belong to the set of levels that was fitted.
    modelPanel_->ShowLevels(document_.Model().Levels, std::nullopt);
    Redraw();
  });
}

void TAnalysisWindow::RemoveLevel() {
  Guarded([&] {
    TModelSetup model = document_.Model();
    const int count = static_cast<int>(model.Levels.size());
    // Without a selected row the last level goes. In an empty model that makes the row -1, which
    // the next test turns away.
    const int row =
        modelPanel_->CurrentLevelRow() >= 0 ? modelPanel_->CurrentLevelRow() : count - 1;
    if (row < 0 || row >= count) return;
    model.Levels.erase(model.Levels.begin() + row);
    document_.SetModel(std::move(model));
    modelPanel_->ShowLevels(document_.Model().Levels, std::nullopt);
    Redraw();
  });
}

// ---- What is shown ----

void TAnalysisWindow::ShowModel() {
  const bool arbitrary = document_.Model().ArbitraryUnits;
  // The table takes the errors from the result, so ShowModel is called whenever the result changes
  // with the model. The units go to the chart and the residuals as well, to keep all three
  // labelled alike.
  modelPanel_->Show(document_.Model(), document_.Result());
  chart_->SetArbitraryUnits(arbitrary);
  residuals_->SetArbitraryUnits(arbitrary);
}

void TAnalysisWindow::ShowResult() {
  resultPanel_->ShowResult(document_.Result(), document_.Model().ArbitraryUnits);
}

// An even grid over the span of all open curves, or the default span when none is open. It relies
// on curves that are not empty and run from low to high temperature, since only their first and
// last points are read.
std::vector<double> TAnalysisWindow::SimulationTemperatures() const {
  double low = DefaultLowTemperature, high = DefaultHighTemperature;
  if (!document_.Curves().empty()) {
    // Starting from the infinities lets the first curve set both ends, so the defaults do not
    // widen the span.
    low = INFINITY;
    high = -INFINITY;
    for (const auto& curve : document_.Curves()) {
      low = std::min(low, curve.front().Temperature);
      high = std::max(high, curve.back().Temperature);
    }
  }
  const std::optional<double> start = document_.Model().StartTemperature;
  // A start temperature can only raise the lower end, and one at or above the upper end is
  // ignored, or the grid would run backwards. For curves over 90–400 K, a start of 120 gives 120,
  // while 80 and 450 both leave 90.
  if (start && *start < high) low = std::max(low, *start);
  std::vector<double> t(SimulationPoints);
  // Multiplying before dividing keeps the arithmetic in double. From 100 to 500, i = 0 gives 100,
  // i = 1 about 100.4 and i = 999 gives 500.
  for (int i = 0; i < SimulationPoints; ++i) t[i] = low + (high - low) * i / (SimulationPoints - 1);
  return t;
}

// A model that cannot be simulated is no failed command: the error is caught here and shown in the
// status line, so the edit stays in the document and the user can go on typing.
void TAnalysisWindow::Redraw() {
  const std::vector<double> t = SimulationTemperatures();
  try {
    const TSimulation simulation = Simulate(document_.ModelOfChosenCurve(), t);
    chart_->SetModelCurves(QVector<double>(t.begin(), t.end()), simulation.LevelCurrents,
                           QVector<double>(simulation.Total.begin(), simulation.Total.end()));
    // A successful redraw clears the status line, so a command with a message of its own has to
    // show it after Redraw, as FitFinished does.
    ShowStatus({});
  } catch (const Exception& error) {
    // Otherwise the last good curve would stay on the chart and pass for that of the present
    // settings.
    chart_->ClearModelCurves();
    ShowStatus(QString::fromUtf8(error.what()));
  }
  ShowResiduals();
}

void TAnalysisWindow::ShowResiduals() {
  const int c = document_.Chosen();
  if (c < 0) {
    // Empty lists clear the plot, so the residuals of a removed curve do not stay behind.
    residuals_->ShowResiduals({}, {});
    return;
  }
  const TCurvePoints& curve = document_.Curves()[static_cast<std::size_t>(c)];
  std::vector<double> temperatures;
  for (const TCurvePoint& p : curve) temperatures.push_back(p.Temperature);
  try {
    // Simulates anew at the measured temperatures instead of interpolating the chart's grid, so
    // each residual belongs to a measured point.
    residuals_->ShowResiduals(curve, Simulate(document_.ModelOfChosenCurve(), temperatures).Total);
  } catch (const Exception&) {
    // The status line already says why the model has no curve.
    residuals_->ShowResiduals({}, {});
  }
}

}  // namespace tscsim

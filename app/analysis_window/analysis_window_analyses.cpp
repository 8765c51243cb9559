// The analysis window's analyses of the chosen curve: those of a dragged
// range below the chart, and the classic ones on their own tab.
#include <QTabWidget>
#include <algorithm>

#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/analysis_window/fit_panel.h"
#include "app/analysis_window/range_analyses_panel.h"
#include "app/analysis_window/sentence_end.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_words.h"
#include "model/constants.h"

namespace tscsim {

// Reports the energy of the initial rise over the dragged range as lines in the range panel. The
// lines are added only once InitialRise has returned, so an error on the way reaches Guarded's box
// and leaves the panel as it was.
void TAnalysisWindow::ShowInitialRise() {
  Guarded([&] {
    const auto range = chart_->SelectedRange();
    const int c = document_.Chosen();
    // Chosen() is negative while no curve is chosen. The test has to come before the cast below,
    // which would turn -1 into a huge index.
    if (!range || c < 0) {
      throw EAnalysisModelError(
          tr("先に測定曲線を開き、グラフ上で温度範囲をドラッグしてください").toStdString());
    }
    const TInitialRise rise = InitialRise(document_.Curves()[static_cast<std::size_t>(c)],
                                          {.Low = range->first, .High = range->second});
    // Used holds flags, and the line reports how many are true: true, true, false gives 2 points.
    const auto used = std::count(rise.Used.begin(), rise.Used.end(), true);
    analyses_->AddLine(
        tr("初期立ち上がり %1–%2 K: E = %3 ± %4 eV（%5 点）")
            .arg(Shown(rise.Low), Shown(rise.High), Shown(rise.Energy), Shown(rise.EnergyError))
            .arg(used));
    for (const QString& line : ClassicNoteLines(rise.Notes)) analyses_->AddLine(line);
  });
}

// Peaks are sought in the whole curve, and the range only picks one of them. A narrow drag around
// the top therefore does not cut off the flanks that the half-width temperatures come from.
void TAnalysisWindow::ShowPeakShape() {
  Guarded([&] {
    const auto range = chart_->SelectedRange();
    const int c = document_.Chosen();
    if (!range || c < 0) {
      throw EAnalysisModelError(
          tr("先に測定曲線を開き、ピークを含む温度範囲をドラッグしてください").toStdString());
    }
    // The highest peak whose top lies in the range.
    const TPeakShapes found =
        FindPeakShapes(document_.Curves()[static_cast<std::size_t>(c)], SIConstants.BoltzmannEv());
    // Empty until a peak top lies in the range, both ends included. With the range 300–400 K and
    // tops at 280 K (5e-12), 320 K (1e-12) and 350 K (3e-12), the first is passed over, the second
    // taken and the third replaces it. On equal currents the earlier one stays, since the test is
    // a strict greater-than.
    std::optional<TPeakShape> shape;
    for (const TPeakShape& peak : found.Peaks) {
      const double tm = peak.Peak.PeakTemperature;
      if (tm >= range->first && tm <= range->second &&
          (!shape || peak.Peak.PeakCurrent > shape->Peak.PeakCurrent)) {
        shape = peak;
      }
    }
    if (!shape) throw EAnalysisModelError(tr("範囲の中にピークがありません").toStdString());
    // All four optionals are dereferenced below, so one missing value is enough to stop here. If
    // the peak names no gap of its own, the message falls back to the words for BeyondData.
    if (!shape->Energies || !shape->EnergyErrors || !shape->Low || !shape->High) {
      // Why: beyond the data, overlapped, or widths no single level has.
      throw EAnalysisModelError(PeakShapeGapWords(
          shape->Gap == EPeakShapeGap::None ? EPeakShapeGap::BeyondData : shape->Gap,
          WindowWordsLanguage()));
    }
    // Both names are references into shape, the copy made in the loop, so shape must not be reset
    // while they are in use.
    const TChenEnergies &e = *shape->Energies, &de = *shape->EnergyErrors;
    analyses_->AddLine(tr("ピーク形状 Tm = %1 K, T1 = %2 K, T2 = %3 K: Eτ = %4, Eδ = %5, Eω = %6")
                           .arg(Shown(shape->Peak.PeakTemperature), Shown(*shape->Low),
                                Shown(*shape->High), ValueWithError(e.Tau, de.Tau, "eV"),
                                ValueWithError(e.Delta, de.Delta, "eV"),
                                ValueWithError(e.Omega, de.Omega, "eV")));
    // These notes belong to the search as a whole (found), not to the one peak picked from it.
    for (const QString& line : ClassicNoteLines(found.Notes)) analyses_->AddLine(line);
  });
}

// Needs levels but neither a dragged range nor a measured curve: the temperatures come from the
// model alone, taken as it stands for the chosen curve.
void TAnalysisWindow::ShowAnalyticPeaks() {
  Guarded([&] {
    if (document_.Model().Levels.empty())
      throw EAnalysisModelError(tr("モデルに準位がありません").toStdString());
    const TModelSetup model = document_.ModelOfChosenCurve();
    for (std::size_t l = 0; l < model.Levels.size(); ++l) {
      const auto tm = AnalyticPeakTemperature(model.Levels[l], model);
      // A level without a peak gets a sentence of its own and the loop goes on, so the other
      // levels are still reported. Levels count from 0 in the code and from 1 in the text.
      analyses_->AddLine(tm ? tr("準位 %1 の解析的ピーク温度 Tm = %2 K").arg(l + 1).arg(Shown(*tm))
                            : EndedSentences(tr("準位 %1 にはピークがありません").arg(l + 1)));
    }
  });
}

void TAnalysisWindow::RunClassicAnalysis() {
  Guarded([&] {
    // The tab is brought forward first, so it is in view even when the settings or the analysis
    // throw. ClassicSettings() is evaluated before Analyse is entered, so a rate that is not a
    // number stops the run before it begins.
    tabs_->setCurrentWidget(classic_);
    classic_->Analyse(document_.Curves(), ClassicSettings());
  });
}

// The chosen curve, the model's rate and area, the dragged range, and for
// the heating-rate method the rates of the series fit.
TClassicSettings TAnalysisWindow::ClassicSettings() const {
  TClassicSettings settings;
  // With no curve open this gives 0, not -1, so the index alone does not tell whether a curve
  // exists; the curve list passed beside it does.
  settings.Chosen = static_cast<std::size_t>(std::max(0, document_.Chosen()));
  settings.HeatingRate = document_.Model().HeatingRate;
  settings.AreaMm2 = document_.Model().ElectrodeArea;
  settings.ArbitraryUnits = document_.Model().ArbitraryUnits;
  // Stays empty when nothing is dragged; unlike the range analyses above, this is no error here.
  settings.Range = chart_->SelectedRange();
  // The rates are checked only for the method that uses them, so a half-typed rate in the fit
  // panel cannot block the other methods. The check throws before the request is read.
  if (classic_->Method() == TClassicMethod::HeatingRate) {
    fitPanel_->CheckRates();
    settings.SeriesRates = document_.Request().SeriesRates;
  }
  return settings;
}

}  // namespace tscsim

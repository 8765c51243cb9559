#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/curve_fit.h"
#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/window_words.h"
#include "presentation/fit_report.h"

namespace tscsim {

namespace {

// The window's words, in Japanese or as the translation in use says.
class Words {
  // Gives Words a tr() with the context tscsim::AnalysisFit. Texts marked with QT_TRANSLATE_NOOP
  // below must name the same context, or their translations are not found.
  Q_DECLARE_TR_FUNCTIONS(tscsim::AnalysisFit)
};

// The b-or-sigma column of a kinetics from the fit's shape: 0 where unused.
double ShapeOf(TKinetics kinetics, const TLevelShape& shape) {
  // The table has one shape column for all kinetics, so the kinetics decides which field of the
  // fit's shape fills it. The same choice serves the shape's errors.
  switch (kinetics) {
    case TKinetics::General:
      return shape.Order;
    case TKinetics::Mixed:
      return shape.Mixing;
    case TKinetics::Gaussian:
    case TKinetics::Exponential:
      return shape.Sigma;
    case TKinetics::Otor:
      return shape.Retrapping;
    default:
      return 0;
  }
}

TLevelParameters LevelParameters(TKinetics kinetics, const TFittedLevel& level,
                                 const TLevelShape& shape) {
  return {kinetics, level.ActivationEnergy, level.EscapeFrequency, level.TrapDensity,
          ShapeOf(kinetics, shape)};
}

// The background the fit found for curve c as the model's: value at the
// curve's first temperature and slope (linear, A/K) or rate (exponential, 1/K).
void TakeBackground(const TFitResult& fit, std::size_t c, double firstTemperature,
                    TModelSetup& model) {
  // Everything is reset first, so that a slope or reference from the input model cannot survive
  // next to a newly fitted constant.
  model.BackgroundKind = EBackground::Constant;
  model.Background = 0;
  model.BackgroundSlope = 0;
  model.BackgroundReference = 0;
  const std::size_t n = fit.Background == EBackground::Constant ? 1
                        : fit.Background == EBackground::None   ? 0
                                                                : 2;
  if (n == 0) return;
  // The parameters of all curves lie in one flat list, n per curve. With a linear background,
  // curve 2 starts at index 4: its value is at 4 and its slope at 5.
  const double* p = &fit.BackgroundParameters.at(c * n);
  model.Background = p[0];
  if (n == 2) {
    model.BackgroundKind = fit.Background;
    model.BackgroundSlope = p[1];
    model.BackgroundReference = firstTemperature;
  }
}

}  // namespace

TFitOutcome FitModel(const std::vector<std::vector<TCurvePoint>>& curves, const TModelSetup& model,
                     const TFitSetup& request, const std::atomic<bool>* cancel,
                     TFitObserver* observer) {
  TModelSetup settingsOnly = model;
  settingsOnly.Levels.clear();
  CheckModel(settingsOnly);
  if (request.Curve < 0 || request.Curve >= static_cast<int>(curves.size())) {
    throw EAnalysisModelError(Words::tr("フィットする測定曲線がありません").toStdString());
  }
  // All levels of one fit share a kinetics: the model's (first order for an
  // empty table).
  const TKinetics kinetics =
      model.Levels.empty() ? TKinetics::First : model.Levels.front().Kinetics;
  for (const TLevelParameters& level : model.Levels) {
    if (level.Kinetics != kinetics) {
      throw EAnalysisModelError(
          Words::tr("フィットでは全ての準位が同じ反応次数でなければなりません").toStdString());
    }
  }
  const bool linearHeating = model.Heating.Kind == THeatingKind::Linear;
  if (request.Series && !linearHeating) {
    throw EAnalysisModelError(
        Words::tr("曲線ごとの昇温速度での同時フィットは線形の昇温でだけできます").toStdString());
  }
  TFitSettings settings;
  settings.Cancel = cancel;
  settings.Observer = observer;
  settings.Levels = request.AutoLevels ? 0 : request.Levels;
  settings.HeatingRate = model.HeatingRate;
  settings.ElectrodeArea = model.ElectrodeArea;
  settings.StartTemperature = model.StartTemperature;
  // The window's curves carry no sigmas to weigh by.
  if (request.Weights == EWeights::Sigma)
    throw EAnalysisModelError(Words::tr("重みの種類がありません").toStdString());
  settings.Kinetics = kinetics;
  settings.Background = request.Background;
  settings.Weights = request.Weights;
  settings.Units = model.ArbitraryUnits ? EUnits::Arbitrary : EUnits::SI;
  // Without a fitted background the model's stays as it is: the fit sees the
  // data without it.
  const bool fixedBackground = settings.Background == EBackground::None;

  // One curve, or every curve with its own heating rate.
  std::vector<std::size_t> fitted;
  if (request.Series) {
    if (request.SeriesRates.size() != curves.size()) {
      throw EAnalysisModelError(
          Words::tr("同時フィットには曲線ごとの昇温速度を %1 個入れてください")
              .arg(curves.size())
              .toStdString());
    }
    for (std::size_t c = 0; c < curves.size(); ++c) fitted.push_back(c);
  } else {
    fitted.push_back(static_cast<std::size_t>(request.Curve));
  }
  std::vector<TFitData> data;
  for (const std::size_t c : fitted) {
    TFitData d;
    d.Points = curves[c];
    if (fixedBackground) {
      for (TCurvePoint& p : d.Points) p.Current -= BackgroundAt(model, p.Temperature);
    }
    d.HeatingRate = request.Series ? request.SeriesRates[c] : model.HeatingRate;
    if (!linearHeating) {
      d.Heating = ModelHeating(model, d.Points.front().Temperature);
      const THeating& h = *d.Heating;
      // A record's peaks are placed at its mean rate.
      if (h.Kind == THeatingKind::Record) {
        d.HeatingRate = 60 * (h.Temperatures.back() - h.Temperatures.front()) /
                        (h.Times.back() - h.Times.front());
      }
    }
    if (!(d.HeatingRate > 0) || !std::isfinite(d.HeatingRate)) {
      throw EAnalysisModelError(Words::tr("昇温速度は正の数でなければなりません").toStdString());
    }
    data.push_back(std::move(d));
  }

  TFitResult fit;
  try {
    fit = FitCurves(data, settings);
  } catch (const EFitCancelled&) {
    throw;
  } catch (const EFitError& error) {
    throw EAnalysisModelError(
        Words::tr("フィットできません: %1")
            .arg(QString::fromStdString(FitErrorWords(error, WindowWordsLanguage())))
            .toStdString());
  } catch (const Exception& error) {
    throw EAnalysisModelError(
        Words::tr("フィットできません: %1").arg(QString::fromUtf8(error.what())).toStdString());
  }

  // The window shows the chosen curve: its densities, heating rate and background.
  const std::size_t shown = request.Series ? static_cast<std::size_t>(request.Curve) : 0;
  const std::vector<TCurvePoint>& curve = data[shown].Points;
  TFitOutcome outcome;
  outcome.Model = model;
  outcome.Model.Levels.clear();
  if (request.Series) outcome.Model.HeatingRate = data[shown].HeatingRate;
  if (!fixedBackground) TakeBackground(fit, shown, curve.front().Temperature, outcome.Model);
  TFitSummary& s = outcome.Summary;
  for (const TLevelFit& level : fit.Levels) {
    TFittedLevel value = level.Level, error = level.Error;
    if (shown < level.Densities.size()) {
      value.TrapDensity = level.Densities[shown];
      error.TrapDensity = level.DensityErrors.at(shown);
    }
    const TLevelParameters fitted = LevelParameters(level.Kinetics, value, level.Shape);
    outcome.Model.Levels.push_back(fitted);
    TLevelResult result;
    result.Value = fitted;
    result.Error = LevelParameters(level.Kinetics, error, level.ShapeError);
    result.Undetermined = level.Undetermined;
    result.Densities = level.Densities;
    result.DensityErrors = level.DensityErrors;
    s.Levels.push_back(std::move(result));
  }
  // Each level's peak on the shown curve: the fit's own on the first curve,
  // else the top of the level's current at the data's temperatures.
  const TCurveFit& shownFit = fit.Curves.at(shown);
  for (std::size_t l = 0; l < s.Levels.size() && l < shownFit.LevelCurrents.size(); ++l) {
    if (shown == 0) {
      s.Levels[l].PeakTemperature = fit.Levels[l].PeakTemperature;
      s.Levels[l].PeakCurrent = fit.Levels[l].MaximumCurrent;
      continue;
    }
    const std::vector<double>& current = shownFit.LevelCurrents[l];
    const auto top = std::max_element(current.begin(), current.end());
    if (top == current.end()) continue;
    const std::size_t i = static_cast<std::size_t>(top - current.begin());
    s.Levels[l].PeakTemperature = curve.at(i).Temperature;
    s.Levels[l].PeakCurrent = *top;
  }
  s.Curve = request.Curve;
  s.Series = request.Series;
  if (!fixedBackground) {
    s.BackgroundKind = fit.Background == EBackground::Auto ? EBackground::None : fit.Background;
    s.BackgroundValues = fit.BackgroundParameters;
    s.BackgroundErrors = fit.BackgroundErrors;
  }
  for (const TFitData& d : data) s.Points += static_cast<int>(d.Points.size());
  // The fit's chi2 of an unweighted fit is relative to each curve's top; the
  // window shows the residuals' own sum of squares, in A2 (a.u.2), as the CSV has them.
  s.Weighted = settings.Weights != EWeights::None;
  s.ChiSquare = fit.ChiSquare;
  s.ReducedChiSquare = fit.ReducedChiSquare;
  if (!s.Weighted) {
    double sum = 0;
    for (std::size_t c = 0; c < data.size() && c < fit.Curves.size(); ++c) {
      const std::vector<double>& model = fit.Curves[c].Fitted;
      for (std::size_t i = 0; i < data[c].Points.size() && i < model.size(); ++i) {
        const double r = data[c].Points[i].Current - model[i];
        sum += r * r;
      }
    }
    s.ChiSquare = sum;
    s.ReducedChiSquare = fit.Dof > 0 ? sum / fit.Dof : 0;
  }
  s.FigureOfMerit = fit.FigureOfMerit;
  s.Aic = fit.Aic;
  s.Bic = fit.Bic;
  s.ParameterNames = FitParameterWords(fit.Parameters, WindowWordsLanguage());
  s.Correlation = fit.Correlation;
  s.Fit = RecordOfFit(fit);
  if (request.AutoLevels) {
    s.Warnings.push_back(
        Words::tr("自動: BIC が最小の準位数 %1 を選びました").arg(fit.Levels.size()).toStdString());
  }
  if (settings.Background == EBackground::Auto) {
    static const char* const names[] = {QT_TRANSLATE_NOOP("tscsim::AnalysisFit", "なし"),
                                        QT_TRANSLATE_NOOP("tscsim::AnalysisFit", "定数"),
                                        QT_TRANSLATE_NOOP("tscsim::AnalysisFit", "線形"),
                                        QT_TRANSLATE_NOOP("tscsim::AnalysisFit", "指数"),
                                        QT_TRANSLATE_NOOP("tscsim::AnalysisFit", "自動")};
    s.Warnings.push_back(Words::tr("自動: 背景は「%1」を選びました")
                             .arg(Words::tr(names[static_cast<int>(fit.Background)]))
                             .toStdString());
  }
  outcome.Fitted = fit.Curves.at(shown).Fitted;
  if (fixedBackground) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
      outcome.Fitted[i] += BackgroundAt(model, curve[i].Temperature);
    }
  }
  return outcome;
}

}  // namespace tscsim

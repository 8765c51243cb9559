/*
 * Turns measured curves and the panel's settings into a TClassicView: the points, line, guides and
 * labels of the plot and the lines of text beside it. ClassicView picks the curve, or hands over
 * all curves, and calls the function of the chosen method. That function checks its settings,
 * converts them to the analysis' units, runs the analysis through Analysed and fills the view from
 * the result. An EAnalysisError comes out as an EAnalysisModelError worded for the window. No
 * widget is touched, so the panel can run all this on its worker thread.
 */
#include "app/analysis_window/classic_analysis_views.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "analysis/bucci_fieschi.h"
#include "analysis/heating_rate_method.h"
#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "analysis/peak_top.h"
#include "analysis/released_charge.h"
#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_words.h"
#include "model/constants.h"

namespace tscsim {

namespace {

// The lines and faults are worded in Japanese, or as the translation in use says.
class Words {
  Q_DECLARE_TR_FUNCTIONS(tscsim::ClassicAnalysisViews)
};

// The Arrhenius plots' x axis: 1000/T, in 1/kK, for readable ticks.
constexpr double PerKilokelvin = 1000;
const QString ReciprocalLabel = QStringLiteral("1000 / T [ 1/K ]");

// Takes a fraction, not a percentage: 0.5 is shown as 50 %.
QString Percent(double fraction) {
  return Shown(100 * fraction) + QStringLiteral(" %");
}

// The analysis' own reason (in English, as the command line says it) in the
// window's words for what failed, at %1.
template <class Analysis>
auto Analysed(const QString& failed, Analysis&& analysis) {
  // Only EAnalysisError is reworded; other exceptions pass through unchanged. The text in failed
  // must have exactly one place left for the reason.
  try {
    return analysis();
  } catch (const EAnalysisError& failure) {
    throw EAnalysisModelError(failed.arg(QString::fromUtf8(failure.what())).toStdString());
  }
}

// The window's rates are in K/min and the analyses take K/s: 6 K/min is handed on as 0.1 K/s.
double PerSecond(double kelvinPerMinute) {
  return static_cast<double>(KelvinPerSecond(kelvinPerMinute));
}

// The rate of a field of the window, named in the message when not above 0.
void CheckRate(double kelvinPerMinute, const QString& field = Words::tr("昇温速度")) {
  // Written as a negated comparison so that NaN is refused as well as 0 and negative rates.
  if (!(kelvinPerMinute > 0)) {
    throw EAnalysisModelError(Words::tr("「%1」欄の昇温速度が 0 以下です。正の値を入れてください")
                                  .arg(field)
                                  .toStdString());
  }
}

// "範囲: グラフでドラッグした 290–320 K" or the automatic choice.
QString RangeLine(const TClassicSettings& settings, const QString& automatic) {
  if (settings.Range) {
    return Words::tr("範囲: グラフでドラッグした %1–%2 K")
        .arg(Shown(settings.Range->first), Shown(settings.Range->second));
  }
  return Words::tr("範囲: 自動（%1）").arg(automatic);
}

// The fit belongs to the unscaled x, so y is worked out there and only the drawn x is scaled. With
// slope 8000, intercept -20, a span of 0.0025 to 0.003 and xScale 1000 the ends are (2.5, 0) and
// (3, 4). The panel places its legend by these two points.
void AddLine(TClassicView& view, const TLineFit& line, double low, double high, double xScale) {
  view.Line = {{xScale * low, line.Intercept + line.Slope * low},
               {xScale * high, line.Intercept + line.Slope * high}};
}

// ln y against 1/T: every point, those of the line, and the line over them.
void ArrheniusPlot(TClassicView& view, const std::vector<TPlotPoint>& points,
                   const std::vector<bool>& used, const TLineFit& line) {
  // The span starts inside out, so without a single used point low stays above high and no line is
  // drawn.
  double low = INFINITY, high = -INFINITY;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Drawn at 1000/T, while low and high stay in 1/T, where the line was fitted: 400 K gives
    // 0.0025 for the fit and 2.5 on the axis.
    const TPlotPoint shown{PerKilokelvin * points[i].X, points[i].Y};
    view.Points.push_back(shown);
    // used runs parallel to points and must be at least as long.
    if (!used[i]) continue;
    view.Used.push_back(shown);
    low = std::min(low, points[i].X);
    high = std::max(high, points[i].X);
  }
  if (low <= high) AddLine(view, line, low, high, PerKilokelvin);
  view.XLabel = ReciprocalLabel;
}

// Plots the currents as measured. The baseline is handed to the analysis only, so the drawn curve
// still contains it.
void MeasuredCurve(TClassicView& view, const std::vector<TCurvePoint>& curve,
                   const TClassicSettings& settings) {
  for (const TCurvePoint& p : curve) view.Curve.push_back({p.Temperature, p.Current});
  view.XLabel = QStringLiteral("T [ K ]");
  view.YLabel = QStringLiteral("I [ %1 ]").arg(CurrentUnit(settings.ArbitraryUnits));
}

// What the analysis noticed, one line each, after its numbers.
void NotesLines(TClassicView& view, const std::vector<TClassicNote>& notes) {
  view.Lines << ClassicNoteLines(notes);
}

// The relaxation time is the charge still to come divided by the current. That charge is an
// integral over time, so the method needs a valid heating rate to get from the temperature axis to
// seconds.
TClassicView BucciView(const std::vector<TCurvePoint>& curve, const TClassicSettings& settings) {
  CheckRate(settings.HeatingRate);
  TBucciSettings bucciSettings;
  bucciSettings.HeatingRate = PerSecond(settings.HeatingRate);
  bucciSettings.Baseline = settings.Baseline;
  // Without a dragged range Low and High keep their defaults, and RangeLine reports the automatic
  // choice.
  if (settings.Range) {
    bucciSettings.Low = settings.Range->first;
    bucciSettings.High = settings.Range->second;
  }
  const TBucciFieschi bucci = Analysed(Words::tr("Bucci–Fieschi 法で解析できません: %1"),
                                       [&] { return BucciFieschi(curve, bucciSettings); });
  TClassicView view;
  std::vector<TPlotPoint> points;
  std::vector<bool> used;
  for (const TRelaxationPoint& p : bucci.RelaxationTimes) {
    // Points left out of the fit are kept with Used false, so the plot shows them beside those the
    // line rests on.
    points.push_back({1 / p.Temperature, std::log(p.Time)});
    used.push_back(p.Used);
  }
  ArrheniusPlot(view, points, used, bucci.Line);
  view.YLabel = QStringLiteral("ln( τ / s )");
  // The fraction in the text is read from a default TBucciSettings. Since bucciSettings.Fraction
  // is not changed above, the text follows the default; setting it there would make this line
  // wrong.
  view.Lines << Words::tr("Bucci–Fieschi 法（ln τ – 1/T、τ = 残りの電荷 / I）")
             << RangeLine(settings,
                          Words::tr("ピークの %1 以上の点").arg(Percent(TBucciSettings{}.Fraction)))
             << Words::tr("使った点 %1–%2 K（%3 点）")
                    .arg(Shown(bucci.Low), Shown(bucci.High))
                    .arg(bucci.Line.Points)
             << QStringLiteral("E = ") + ValueWithError(bucci.Energy, bucci.EnergyError, "eV")
             << QStringLiteral("τ0 = ") + ValueWithError(bucci.Tau0, bucci.Tau0Error, "s")
             << QStringLiteral("ν = 1/τ0 = ") +
                    ValueWithError(bucci.Frequency, bucci.FrequencyError, "Hz");
  NotesLines(view, bucci.Notes);
  return view;
}

TClassicView InitialRiseView(const std::vector<TCurvePoint>& curve,
                             const TClassicSettings& settings) {
  TInitialRiseSettings riseSettings;
  if (settings.Range) {
    riseSettings.Low = settings.Range->first;
    riseSettings.High = settings.Range->second;
  }
  riseSettings.Baseline = settings.Baseline;
  const TInitialRise rise = Analysed(Words::tr("初期立ち上がり法で解析できません: %1"),
                                     [&] { return InitialRise(curve, riseSettings); });
  TClassicView view;
  // The analysis delivers its points and their used flags ready for the plot, with x as 1/T.
  ArrheniusPlot(view, rise.Plot, rise.Used, rise.Line);
  view.YLabel = QStringLiteral("ln( I / %1 )").arg(CurrentUnit(settings.ArbitraryUnits));
  view.Lines << Words::tr("初期立ち上がり法（ln I – 1/T）")
             << RangeLine(settings, Words::tr("ピークより前でピークの %1 以下の点")
                                        .arg(Percent(TInitialRiseSettings{}.Fraction)))
             << Words::tr("使った点 %1–%2 K（%3 点）")
                    .arg(Shown(rise.Low), Shown(rise.High))
                    .arg(rise.Line.Points)
             << QStringLiteral("E = ") + ValueWithError(rise.Energy, rise.EnergyError, "eV")
             << Words::tr("（点の範囲で電荷が減り始めているほど E は低めに出ます）");
  NotesLines(view, rise.Notes);
  return view;
}

TClassicView PeakShapeView(const std::vector<TCurvePoint>& curve,
                           const TClassicSettings& settings) {
  // A missing or non-positive rate is no fault here, since the energies follow from the shape
  // alone; it is passed on as no rate.
  const std::optional<double> rate = settings.HeatingRate > 0
                                         ? std::optional<double>(PerSecond(settings.HeatingRate))
                                         : std::nullopt;
  const TPeakShapes found = Analysed(Words::tr("ピーク形状を解析できません: %1"), [&] {
    return FindPeakShapes(curve, SIConstants.BoltzmannEv(), rate, settings.Baseline);
  });
  const std::vector<TPeakShape>& shapes = found.Peaks;
  // Finding no peak comes back as an empty list, so the fault is raised here.
  if (shapes.empty())
    throw EAnalysisModelError(Words::tr("曲線にピークが見つかりません").toStdString());
  TClassicView view;
  MeasuredCurve(view, curve, settings);
  view.Lines << Words::tr("ピーク形状（Chen の τ, δ, ω 法。一次なら μg ≈ 0.42）");
  for (std::size_t p = 0; p < shapes.size(); ++p) {
    const TPeakShape& shape = shapes[p];
    const double tm = shape.Peak.PeakTemperature, top = shape.Peak.PeakCurrent;
    view.Marks.push_back({tm, top});
    // A guide from zero current up to the top marks Tm on the temperature axis.
    view.Guides.push_back({{tm, 0}, {tm, top}});
    view.Labels.push_back({{tm, top}, QStringLiteral("Tm%1").arg(p + 1)});
    const QString name =
        Words::tr("ピーク %1: Tm = %2 ± %3 K").arg(p + 1).arg(Shown(tm), Shown(shape.PeakError));
    // Such a peak keeps its Tm mark and gets the reason in words. Leaving here matters, because
    // the values read below are optionals that are dereferenced without a further test; they must
    // be set whenever Energies is.
    if (!shape.Energies) {
      view.Lines << Words::tr("%1（%2）")
                        .arg(name, QString::fromStdString(
                                       PeakShapeGapWords(shape.Gap, WindowWordsLanguage())));
      continue;
    }
    // T1 and T2 are marked at half the peak current and joined by a guide, whose length is the
    // width ω.
    view.Marks.insert(view.Marks.end(), {{*shape.Low, top / 2}, {*shape.High, top / 2}});
    view.Guides.push_back({{*shape.Low, top / 2}, {*shape.High, top / 2}});
    view.Labels.push_back({{*shape.Low, top / 2}, QStringLiteral("T1")});
    view.Labels.push_back({{*shape.High, top / 2}, QStringLiteral("T2")});
    const TChenEnergies& e = *shape.Energies;
    const TChenEnergies& de = *shape.EnergyErrors;
    // For Tm = 350 K, T1 = 335 K and T2 = 361 K the widths are τ = 15 K, δ = 11 K and ω = 26 K,
    // and μg = 11/26 ≈ 0.42, the value of a first-order peak.
    view.Lines
        << name +
               QStringLiteral(", T1 = %1 K, T2 = %2 K").arg(Shown(*shape.Low), Shown(*shape.High))
        << QStringLiteral("  τ = %1 K, δ = %2 K, ω = %3 K, μg = δ/ω = %4")
               .arg(Shown(*shape.Tau), Shown(*shape.Delta), Shown(*shape.Omega),
                    Shown(*shape.SymmetryFactor))
        << QStringLiteral("  Eτ = %1, Eδ = %2, Eω = %3")
               .arg(ValueWithError(e.Tau, de.Tau, "eV"), ValueWithError(e.Delta, de.Delta, "eV"),
                    ValueWithError(e.Omega, de.Omega, "eV"));
    // An optional of its own: the first-order peak condition contains the heating rate, so a peak
    // can have energies without frequencies.
    if (shape.Frequencies) {
      const TChenFrequencies& nu = *shape.Frequencies;
      view.Lines << Words::tr("  ντ = %1, νδ = %2, νω = %3（一次のピーク条件から）")
                        .arg(ValueWithError(nu.Tau.Value, nu.Tau.Error, "Hz"),
                             ValueWithError(nu.Delta.Value, nu.Delta.Error, "Hz"),
                             ValueWithError(nu.Omega.Value, nu.Omega.Error, "Hz"));
    }
  }
  NotesLines(view, found.Notes);
  return view;
}

TClassicView HeatingRateView(const std::vector<std::vector<TCurvePoint>>& curves,
                             const TClassicSettings& settings) {
  if (curves.size() < 2) {
    throw EAnalysisModelError(Words::tr("昇温速度法には、昇温速度の違う測定曲線が 2 本以上"
                                        "必要です（開いているのは %1 本）")
                                  .arg(curves.size())
                                  .toStdString());
  }
  // Rates and curves are paired by their position, so the counts must agree before either is
  // indexed.
  if (settings.SeriesRates.size() != curves.size()) {
    throw EAnalysisModelError(Words::tr("昇温速度法には、「曲線ごとの昇温速度」欄に曲線の順で"
                                        "昇温速度を %1 個入れてください（今は %2 個）")
                                  .arg(curves.size())
                                  .arg(settings.SeriesRates.size())
                                  .toStdString());
  }
  for (const double rate : settings.SeriesRates) CheckRate(rate, Words::tr("曲線ごとの昇温速度"));
  // Rates are compared exactly: 2, 4, 4 leaves two and goes on, 5, 5, 5 leaves one and is refused.
  // The loop above has already turned NaN away, which would upset the order of the set.
  const std::set<double> distinct(settings.SeriesRates.begin(), settings.SeriesRates.end());
  if (distinct.size() < 2) {
    throw EAnalysisModelError(
        Words::tr(
            "曲線ごとの昇温速度がすべて同じです。昇温速度法には違う昇温速度が 2 つ以上必要です")
            .toStdString());
  }
  TClassicView view;
  std::vector<TRatePeak> peaks;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    // arg(c + 1) fills %1 and leaves %2 as the lowest place, which Analysed then fills with the
    // reason.
    const TMeasuredTop peak =
        Analysed(Words::tr("曲線 %1 のピーク温度を決めることができません: %2").arg(c + 1),
                 [&] { return HighestPeakTop(curves[c], settings.Baseline); });
    // Kept in the order of the curves, as the labels of the plot further down are matched by
    // index.
    peaks.push_back({PerSecond(settings.SeriesRates[c]), peak.Temperature, peak.Error});
    view.Lines << Words::tr("曲線 %1: β = %2 K/min, Tm = %3 ± %4 K")
                      .arg(c + 1)
                      .arg(Shown(settings.SeriesRates[c]), Shown(peak.Temperature),
                           Shown(peak.Error));
  }
  const THeatingRateMethod method = Analysed(Words::tr("昇温速度法で解析できません: %1"),
                                             [&] { return HeatingRateMethod(peaks); });
  // No peak is left out of the fit, so view.Used receives every point of the plot in its order.
  std::vector<bool> used(method.Plot.size(), true);
  ArrheniusPlot(view, method.Plot, used, method.Line);
  view.Points.clear();  // every point is on the line
  // Set after ArrheniusPlot, which writes its own label for the x axis.
  view.XLabel = QStringLiteral("1000 / Tm [ 1/K ]");
  view.YLabel = QStringLiteral("ln( Tm² / β  [ K·s ] )");
  for (std::size_t c = 0; c < curves.size(); ++c) {
    // Relies on method.Plot having one point for each peak, in the order they were passed in.
    view.Labels.push_back(
        {view.Used[c], QStringLiteral("%1 K/min").arg(Shown(settings.SeriesRates[c]))});
  }
  // The heading goes in front because the loop above has already written the lines of the curves.
  view.Lines.prepend(Words::tr("昇温速度法（ln(Tm²/β) – 1/Tm、曲線の形のフィットなし）"));
  view.Lines << QStringLiteral("E = ") + ValueWithError(method.Energy, method.EnergyError, "eV")
             << QStringLiteral("ν = ") +
                    ValueWithError(method.Frequency, method.FrequencyError, "Hz");
  // A line through two points leaves no residual to judge the error by. Of the notes only this one
  // is shown, in words of its own.
  if (std::any_of(method.Notes.begin(), method.Notes.end(),
                  [](const TClassicNote& n) { return n.Kind == EClassicNote::TwoRates; })) {
    view.Lines << Words::tr(
        "昇温速度が 2 つだけなので誤差は分かりません。3 つ以上で測ってください");
  }
  return view;
}

// Each curve is one window of the sampling, and all of them share the one heating rate of the
// settings. Settings.Chosen plays no part here.
TClassicView ThermalSamplingView(const std::vector<std::vector<TCurvePoint>>& curves,
                                 const TClassicSettings& settings) {
  if (curves.size() < 2) {
    throw EAnalysisModelError(
        Words::tr("熱サンプリングには部分曲線（窓ごとに 1 本）が 2 本以上必要です"
                  "（開いているのは %1 本）")
            .arg(curves.size())
            .toStdString());
  }
  // Checked for both window methods, though the initial rise alone would not need it, because the
  // same windowSettings serve either.
  CheckRate(settings.HeatingRate);
  TBucciSettings windowSettings;
  windowSettings.HeatingRate = PerSecond(settings.HeatingRate);
  windowSettings.Baseline = settings.Baseline;
  const TThermalSampling sampling = Analysed(Words::tr("熱サンプリングを解析できません: %1"), [&] {
    return ThermalSampling(curves, windowSettings, settings.Windows);
  });
  TClassicView view;
  view.XLabel = QStringLiteral("E [ eV ]");
  view.YLabel = QStringLiteral("ln( τ0 / s )");
  // The points go straight into Used, and Points stays empty. Their x is an energy in eV, so the
  // scaling of the Arrhenius plots is not applied.
  view.Used = sampling.Plot;
  const bool bucci = settings.Windows == TWindowMethod::BucciFieschi;
  view.Lines << Words::tr("熱サンプリング（補償プロット ln τ0 – E、各窓を%1で）")
                    .arg(bucci ? Words::tr("Bucci–Fieschi 法") : Words::tr("初期立ち上がり法"));
  for (std::size_t w = 0; w < sampling.Windows.size(); ++w) {
    const TWindow& window = sampling.Windows[w];
    // Plot and Windows are read in step: point w must belong to window w. The labels count from 1,
    // like the lines of text.
    view.Labels.push_back({sampling.Plot[w], QString::number(w + 1)});
    view.Lines << Words::tr("窓 %1: E = %2, τ0 = %3")
                      .arg(w + 1)
                      .arg(ValueWithError(window.Energy, window.EnergyError, "eV"),
                           ValueWithError(window.Tau0, window.Tau0Error, "s"));
  }
  if (sampling.Compensation) {
    // The compensation law is ln τ0 = ln τc - E/(k Tc), so the slope gives Tc and the intercept
    // τc. A fall of about 29 per eV corresponds to Tc ≈ 400 K.
    const TCompensation& c = *sampling.Compensation;
    double low = INFINITY, high = -INFINITY;
    for (const TPlotPoint& p : sampling.Plot) {
      low = std::min(low, p.X);
      high = std::max(high, p.X);
    }
    // The line spans the lowest to the highest energy found; the scale is 1 because the axis is
    // the fit's own x.
    AddLine(view, c.Line, low, high, 1);
    view.Lines << Words::tr("補償温度 Tc = ") +
                      ValueWithError(c.Temperature, c.TemperatureError, "K")
               << Words::tr("補償時間 τc = ") + ValueWithError(c.Time, c.TimeError, "s");
  } else if (sampling.Plot.size() < 3) {
    // Two windows are enough to be analysed and listed, but a line through two points would fit
    // whatever they are and could not test the law.
    view.Lines << Words::tr("窓が 3 つ未満なので、補償プロットの直線はありません");
  } else {
    view.Lines << Words::tr(
                      "点が ln τ0 の下がる直線に乗りません（|r| < %1）: 補償則は"
                      "成り立っていません")
                      .arg(CompensationCorrelation);
  }
  return view;
}

TClassicView ChargeView(const std::vector<TCurvePoint>& curve, const TClassicSettings& settings) {
  CheckRate(settings.HeatingRate);
  // Both or neither: the polarising field is the voltage over the thickness, so one alone is of no
  // use. Leaving both out is fine and gives the charge without Δε.
  if (settings.VoltageV.has_value() != settings.ThicknessUm.has_value()) {
    throw EAnalysisModelError(
        Words::tr("Δε には分極電圧と試料の厚さの両方を入れてください").toStdString());
  }
  if (settings.ThicknessUm && !(*settings.ThicknessUm > 0)) {
    throw EAnalysisModelError(Words::tr("試料の厚さは 0 より大きくしてください").toStdString());
  }
  if (settings.AreaMm2 && !(*settings.AreaMm2 > 0)) {
    throw EAnalysisModelError(Words::tr("電極面積は 0 より大きくしてください").toStdString());
  }
  // An integral in arbitrary units is no charge in coulombs, so there is no polarisation to derive
  // Δε from.
  if (settings.ArbitraryUnits && settings.VoltageV) {
    throw EAnalysisModelError(Words::tr("任意単位の曲線からは Δε を求められません").toStdString());
  }
  // With this check passed, a set voltage implies a thickness and an area that are set too and, by
  // the checks above, positive. The division below relies on it.
  if (settings.VoltageV && !settings.AreaMm2) {
    throw EAnalysisModelError(Words::tr("Δε には電極面積が必要です").toStdString());
  }
  TChargeSettings chargeSettings;
  chargeSettings.HeatingRate = PerSecond(settings.HeatingRate);
  chargeSettings.Baseline = settings.Baseline;
  // An area given with arbitrary units is no fault; it is left out, as no density in C/m² can
  // follow.
  if (settings.AreaMm2 && !settings.ArbitraryUnits) {
    chargeSettings.Area = static_cast<double>(*settings.AreaMm2 * SquareMetresPerSquareMillimetre);
  }
  if (settings.VoltageV) {
    // Thickness in µm to metres, giving V/m: 500 V across 50 µm is 500 / 0.00005 = 10000000 V/m.
    chargeSettings.PolarisingField = *settings.VoltageV / (*settings.ThicknessUm * 1e-6);
  }
  const TReleasedCharge charge = Analysed(Words::tr("電荷を求めることができません: %1"),
                                          [&] { return ReleasedCharge(curve, chargeSettings); });
  TClassicView view;
  MeasuredCurve(view, curve, settings);
  // The charge is the area under the curve, so the panel fills it.
  view.FillCurve = true;
  // A glow curve's integral is its light sum, in a.u. s.
  const QString unit = settings.ArbitraryUnits ? QStringLiteral("a.u. s") : QStringLiteral("C");
  // The rate turns the temperature axis into time: a mean of 1e-12 A over 60 K at 6 K/min (0.1
  // K/s) lasts 600 s and gives 6e-10 C.
  view.Lines << Words::tr("放出電荷（Q = ∫I dt = (1/β)∫I dT、β = %1 K/min）")
                    .arg(Shown(settings.HeatingRate))
             << QStringLiteral("Q = ") + ValueWithError(charge.Charge, charge.ChargeError, unit)
             << Words::tr("（誤差 = 数値積分 %1 %3 + 最後の点より先の電荷の見積もり %2 %3）")
                    .arg(Shown(charge.QuadratureError), Shown(charge.Tail), unit);
  // AreaMm2 is dereferenced without a test, so a density may only come back when an area was
  // passed in.
  if (charge.ChargeDensity) {
    view.Lines << Words::tr("表面電荷密度 = 分極 P = Q/S = %1（S = %2 mm²）")
                      .arg(ValueWithError(*charge.ChargeDensity, *charge.ChargeDensityError,
                                          QStringLiteral("C/m²")),
                           Shown(*settings.AreaMm2));
  }
  // Likewise tied to the field, and through it to voltage and thickness. P = 0.001 C/m² at
  // 10000000 V/m gives Δε ≈ 11.3.
  if (charge.DielectricStrength) {
    view.Lines << Words::tr("分極電界 Ep = U/d = %1 V/m（U = %2 V, d = %3 µm）")
                      .arg(Shown(*chargeSettings.PolarisingField), Shown(*settings.VoltageV),
                           Shown(*settings.ThicknessUm))
               << QStringLiteral("Δε = P/(ε0 Ep) = ") +
                      ValueWithError(*charge.DielectricStrength, *charge.DielectricStrengthError,
                                     QString());
  }
  // Only this note is put into the text: a curve cut off above zero makes Q a lower bound.
  // LastToPeak is a fraction, so 0.1 reads as 10 %.
  if (std::any_of(charge.Notes.begin(), charge.Notes.end(),
                  [](const TClassicNote& n) { return n.Kind == EClassicNote::CurveEndsHigh; })) {
    view.Lines << Words::tr(
                      "曲線はピークの %1 で終わっています: 最後の点より先の電荷は Q に"
                      "入っていません（Q は下限）")
                      .arg(Percent(charge.LastToPeak));
  }
  return view;
}

}  // namespace

// One line for each note, in the order given; without notes the list is empty and adds nothing to
// the text.
QStringList ClassicNoteLines(const std::vector<TClassicNote>& notes) {
  QStringList lines;
  for (const TClassicNote& note : notes) {
    lines << Words::tr("注意: %1")
                 .arg(QString::fromStdString(ClassicNoteWords(note, WindowWordsLanguage())));
  }
  return lines;
}

// The trim removes the blank that stays behind for a value without a unit, such as Δε.
QString ValueWithError(double value, double error, const QString& unit) {
  return QStringLiteral("%1 ± %2 %3").arg(Shown(value), Shown(error), unit).trimmed();
}

TClassicView ClassicView(const std::vector<std::vector<TCurvePoint>>& curves,
                         const TClassicSettings& settings) {
  // Must come before the choice below: with no curves, size() - 1 would wrap round to a huge
  // index.
  if (curves.empty()) {
    throw EAnalysisModelError(
        Words::tr("解析する測定曲線がありません。先に測定曲線を開いてください").toStdString());
  }
  // A choice beyond the end falls back to the last curve: 5 with three curves open takes index 2.
  const std::vector<TCurvePoint>& chosen = curves.at(std::min(settings.Chosen, curves.size() - 1));
  // The heating-rate method and thermal sampling compare curves and get all of them; the others
  // work on the chosen one.
  switch (settings.Method) {
    case TClassicMethod::BucciFieschi:
      return BucciView(chosen, settings);
    case TClassicMethod::InitialRise:
      return InitialRiseView(chosen, settings);
    case TClassicMethod::PeakShape:
      return PeakShapeView(chosen, settings);
    case TClassicMethod::HeatingRate:
      return HeatingRateView(curves, settings);
    case TClassicMethod::ThermalSampling:
      return ThermalSamplingView(curves, settings);
    case TClassicMethod::Charge:
      return ChargeView(chosen, settings);
  }
  // Reached only by a value that is none of the cases above; it gives an empty view instead of a
  // fault.
  return {};
}

}  // namespace tscsim

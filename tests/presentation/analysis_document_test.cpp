// The analysis document's commands: curves added, chosen and removed (a
// result goes with its curve), a fit applied only when all its numbers are
// finite, and an analysis saved and opened again to the same document.
#include "presentation/analysis_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace tscsim {
namespace {

// Only the path is set. The other members keep their defaults, since these tests tell curves apart
// by path alone.
TCurveSource Source(const std::string& path) {
  TCurveSource source;
  source.Path = path;
  return source;
}

// The peak sits in the middle point: a top of 1e-11 gives currents of 5e-12, 1e-11 and 2.5e-12 at
// 300, 350 and 400 K.
TCurvePoints Points(double top) {
  return {{300, top / 2}, {350, top}, {400, top / 4}};
}

// One first-order level over a constant background of 2e-14. Fit() below takes its level from here
// and repeats the background, so that model and result agree.
TModelSetup FittedModel() {
  TModelSetup model;
  model.Levels = {{TKinetics::First, 0.8, 1e8, 1e13, 0}};
  model.Background = 2e-14;
  return model;
}

// A summary with finite numbers throughout, for one level and one free parameter. The densities
// and background values hold one curve's entries even when `series` is true, so a test that needs
// more curves must replace them, as ShowsTheModelOfASeriesCurve does.
TFitSummary Fit(int curve, bool series) {
  TFitSummary result;
  TLevelResult level;
  level.Value = FittedModel().Levels[0];
  level.Error = {TKinetics::First, 0.01, 1e6, 1e11, 0};
  level.PeakTemperature = 350;
  level.PeakCurrent = 1e-11;
  level.Densities = {1e13};
  level.DensityErrors = {1e11};
  result.Levels = {level};
  result.Curve = curve;
  result.Series = series;
  result.BackgroundKind = EBackground::Constant;
  result.BackgroundValues = {2e-14};
  result.BackgroundErrors = {1e-16};
  result.Points = 3;
  result.ChiSquare = 1e-26;
  result.ReducedChiSquare = 1e-26;
  result.FigureOfMerit = 1.5;
  result.Correlation = {{1}};
  result.ParameterNames = {"E1"};
  return result;
}

// Three curves a, b, c with a fit of the given curve applied.
TAnalysisDocument ThreeCurves(int fitted, bool series) {
  // The curves go in before the fit, so that the index in `fitted` refers to a curve that is
  // already there.
  TAnalysisDocument document;
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    document.AddCurve(Source(name), Points(1e-11));
  document.ApplyFit(FittedModel(), Fit(fitted, series));
  return document;
}

TEST(AnalysisDocument, CommandsChangeWhatTheyNameAndChoosingIsNoChange) {
  TAnalysisDocument document;
  // Without curves the choice is -1. The first curve added becomes the chosen one, and adding the
  // second does not move the choice.
  EXPECT_EQ(document.Chosen(), -1);
  document.AddCurve(Source("a.txt"), Points(1e-11));
  document.AddCurve(Source("b.txt"), Points(2e-11));
  EXPECT_EQ(document.Chosen(), 0);
  ASSERT_EQ(document.Curves().size(), 2u);
  EXPECT_EQ(document.Curves()[1][1].Current, 2e-11);

  // The copy is taken while curve 0 is chosen, so equality after choosing curve 1 shows that
  // comparing documents leaves the choice out.
  const TAnalysisDocument before = document;
  document.ChooseCurve(1);
  document.ChooseCurve(7);  // no such curve
  EXPECT_EQ(document.Chosen(), 1);
  EXPECT_TRUE(document == before);                 // undo records no step for a choice
  EXPECT_FALSE(document.File() == before.File());  // but the file saves it

  TFitSetup request;
  request.Levels = 3;
  document.SetRequest(request);
  EXPECT_FALSE(document == before);
  // Putting the old request back leaves the model as the only difference, so the next inequality
  // can't be owed to the request.
  document.SetRequest(before.Request());
  document.SetModel(FittedModel());
  EXPECT_FALSE(document == before);
  EXPECT_EQ(before.Model().Levels.size(), 0u);  // copies are values

  EXPECT_THROW(document.AddCurve(Source("empty.txt"), {}), EAnalysisDocumentError);
  // Two curves are in already. The loop stops at exactly AnalysisMaxCurves, so the next curve is
  // the first one over the limit.
  while (static_cast<int>(document.Sources().size()) < AnalysisMaxCurves) {
    document.AddCurve(Source("more.txt"), Points(1e-12));
  }
  EXPECT_THROW(document.AddCurve(Source("one too many.txt"), Points(1e-12)),
               EAnalysisDocumentError);
}

// `fitted` is the curve the result belongs to, `removed` the index handed to RemoveCurve and
// `resultCurve` the index the result should name afterwards. The name becomes part of the test's
// name, so it has to keep to letters, digits and underscores.
struct TRemoval {
  const char* name;
  int fitted;
  bool series;
  int removed;
  int resultCurve;  // -1: the result is gone
};

class RemovingACurve : public testing::TestWithParam<TRemoval> {};

TEST_P(RemovingACurve, DropsItsResultOnly) {
  const TRemoval& c = GetParam();
  TAnalysisDocument document = ThreeCurves(c.fitted, c.series);
  // The last curve is chosen so that removing an earlier one has to shift the choice: without
  // curve 0, c.txt moves from index 2 to 1 and must still be the chosen one. When c.txt itself
  // goes, the choice falls back to b.txt.
  document.ChooseCurve(2);
  document.RemoveCurve(c.removed);
  // An index outside 0 to 2 must leave the three curves as they are. Sources and points are
  // parallel lists, so their sizes have to agree after either outcome.
  const bool inRange = c.removed >= 0 && c.removed < 3;
  EXPECT_EQ(document.Sources().size(), inRange ? 2u : 3u);
  EXPECT_EQ(document.Curves().size(), document.Sources().size());
  if (c.resultCurve < 0) {
    EXPECT_FALSE(document.Result());
  } else {
    ASSERT_TRUE(document.Result());
    EXPECT_EQ(document.Result()->Curve, c.resultCurve);
  }
  // The chosen curve is the same curve where it stays, and in range always.
  EXPECT_EQ(document.Sources().at(static_cast<std::size_t>(document.Chosen())).Path,
            c.removed == 2 ? "b.txt" : "c.txt");
  EXPECT_EQ(document.Model().Levels.size(), 1u);  // the model stays
}

// The result's index follows its curve: fitted 2 with curve 0 removed becomes 1, while fitted 0
// stays 0 when curve 2 goes. A series result is dropped though the removed curve is not the one it
// names. The indices 3 and -1 lie just outside the range on either side.
INSTANTIATE_TEST_SUITE_P(Cases, RemovingACurve,
                         testing::Values(TRemoval{"the_fitted_one", 1, false, 1, -1},
                                         TRemoval{"one_of_a_series", 0, true, 2, -1},
                                         TRemoval{"one_before", 2, false, 0, 1},
                                         TRemoval{"one_after", 0, false, 2, 0},
                                         TRemoval{"none_such", 1, false, 3, 1},
                                         TRemoval{"below_zero", 1, false, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// `spoil` puts one number that is not finite into the model or the summary. The others stay
// finite, so a refusal can only come from that number.
struct TBrokenNumber {
  const char* name;
  std::function<void(TModelSetup&, TFitSummary&)> spoil;
};

class ApplyingAFit : public testing::TestWithParam<TBrokenNumber> {};

// The document already holds a fit of curve 0 with energy 0.8, and the refused one is of curve 1
// with energy 0.9. Had ApplyFit stored either half before it threw, the comparison with the copy
// would show it.
TEST_P(ApplyingAFit, RefusesANumberThatIsNotFinite) {
  TAnalysisDocument document = ThreeCurves(0, false);
  const TAnalysisDocument before = document;
  TModelSetup model = FittedModel();
  TFitSummary result = Fit(1, false);
  model.Levels[0].Energy = 0.9;  // a fit that differs from the one applied
  GetParam().spoil(model, result);
  EXPECT_THROW(document.ApplyFit(model, result), EAnalysisDocumentError);
  EXPECT_TRUE(document == before);
  ASSERT_TRUE(document.Result());
  EXPECT_EQ(document.Result()->Curve, 0);
}

// At namespace scope the lambdas below can use it without capturing it.
const double Inf = INFINITY;
// Three cases spoil the model and five the summary, down to numbers inside nested lists such as a
// level's densities and the correlation matrix. NaN and both infinities occur.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyingAFit,
    testing::Values(
        TBrokenNumber{"model_energy",
                      [](TModelSetup& m, TFitSummary&) { m.Levels[0].Energy = NAN; }},
        TBrokenNumber{"model_shape", [](TModelSetup& m, TFitSummary&) { m.Levels[0].Shape = Inf; }},
        TBrokenNumber{"model_background_slope",
                      [](TModelSetup& m, TFitSummary&) { m.BackgroundSlope = -Inf; }},
        TBrokenNumber{"frequency_error",
                      [](TModelSetup&, TFitSummary& r) { r.Levels[0].Error.Frequency = Inf; }},
        TBrokenNumber{"density_of_a_curve",
                      [](TModelSetup&, TFitSummary& r) { r.Levels[0].Densities[0] = NAN; }},
        TBrokenNumber{"background_error",
                      [](TModelSetup&, TFitSummary& r) { r.BackgroundErrors[0] = Inf; }},
        TBrokenNumber{"chi_square", [](TModelSetup&, TFitSummary& r) { r.ChiSquare = NAN; }},
        TBrokenNumber{"correlation",
                      [](TModelSetup&, TFitSummary& r) { r.Correlation[0][0] = NAN; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisDocument, ApplyingAFiniteFitReplacesModelAndResult) {
  TAnalysisDocument document = ThreeCurves(0, false);
  // The summary from Fit() still says 0.8, so finding 0.9 afterwards shows that the document's
  // model comes from the first argument and not from the summary's levels.
  TModelSetup model = FittedModel();
  model.Levels[0].Energy = 0.9;
  document.ApplyFit(model, Fit(1, false));
  EXPECT_EQ(document.Model().Levels[0].Energy, 0.9);
  EXPECT_EQ(document.Result()->Curve, 1);
}

// A series' curve takes its own densities, rate and linear background; a
// result that is no series, or a curve it has no densities of, changes nothing.
TEST(AnalysisDocument, ShowsTheModelOfASeriesCurve) {
  TAnalysisDocument document;
  document.AddCurve(Source("a.txt"), Points(1e-11));
  // This curve starts at 320 K and not at 300 K, so the background reference checked below tells
  // which curve it was taken from.
  document.AddCurve(Source("b.txt"), {{320, 1e-12}, {360, 2e-12}});
  TFitSummary series = Fit(0, true);
  series.Levels[0].Densities = {1e13, 3e13};
  series.Levels[0].DensityErrors = {1e11, 4e11};
  series.BackgroundKind = EBackground::Linear;
  // A linear background takes two values per curve, offset then slope. Curve 1 therefore owns the
  // entries 2 and 3, which are 5e-14 and 3e-16.
  series.BackgroundValues = {2e-14, 1e-16, 5e-14, 3e-16};
  series.BackgroundErrors = {1e-16, 1e-18, 2e-16, 2e-18};
  TFitSetup request;
  request.Series = true;
  request.SeriesRates = {2, 8};
  document.SetRequest(request);
  document.ApplyFit(FittedModel(), series);

  document.ShowSeriesCurve(1);
  EXPECT_EQ(document.Model().Levels[0].Density, 3e13);
  EXPECT_EQ(document.Result()->Levels[0].Value.Density, 3e13);
  EXPECT_EQ(document.Result()->Levels[0].Error.Density, 4e11);
  EXPECT_EQ(document.Model().HeatingRate, 8);
  EXPECT_EQ(document.Model().Background, 5e-14);
  EXPECT_EQ(document.Model().BackgroundSlope, 3e-16);
  EXPECT_EQ(document.Model().BackgroundReference, 320);
  EXPECT_EQ(document.Result()->Curve, 1);
  // Going back finds curve 0's own numbers again, so showing a curve must leave the result's lists
  // for the whole series intact.
  document.ShowSeriesCurve(0);
  EXPECT_EQ(document.Model().Levels[0].Density, 1e13);
  EXPECT_EQ(document.Model().HeatingRate, 2);
  EXPECT_EQ(document.Result()->Curve, 0);

  // 2 is one past the last curve and -1 lies below the first.
  for (const int curve : {2, -1}) {
    const TAnalysisDocument before = document;
    document.ShowSeriesCurve(curve);
    EXPECT_TRUE(document == before) << curve;
  }
  // The document has two curves but this result has a density for only one, so curve 1 can't be
  // shown. The copy is taken after SetResult, to compare the effect of ShowSeriesCurve alone.
  TFitSummary short_ = series;
  short_.Levels[0].Densities = {1e13};
  document.SetResult(short_);
  const TAnalysisDocument before = document;
  document.ShowSeriesCurve(1);
  EXPECT_TRUE(document == before);
  TAnalysisDocument single = ThreeCurves(0, false);
  const TAnalysisDocument unchanged = single;
  single.ShowSeriesCurve(1);
  EXPECT_TRUE(single == unchanged);
}

TEST(AnalysisDocument, ModelStartsWhereTheChosenCurveStarts) {
  TAnalysisDocument document;
  EXPECT_FALSE(document.ModelOfChosenCurve().StartTemperature);  // no curve, no start
  document.AddCurve(Source("a.txt"), Points(1e-11));
  document.AddCurve(Source("b.txt"), {{320, 1e-12}, {360, 2e-12}});
  document.ChooseCurve(1);
  // The model has no start of its own yet, so the first temperature of the chosen curve fills it
  // in.
  EXPECT_EQ(document.ModelOfChosenCurve().StartTemperature, 320);
  TModelSetup model = document.Model();
  model.StartTemperature = 250;
  document.SetModel(model);
  EXPECT_EQ(document.ModelOfChosenCurve().StartTemperature, 250);  // its own start stays
}

// Saved as a file and opened with the points read again: the same document,
// the same curve chosen.
TEST(AnalysisDocument, OpensAsItWasSaved) {
  TAnalysisDocument document = ThreeCurves(1, false);
  TFitSetup request;
  request.Levels = 2;
  request.Background = EBackground::Linear;
  request.Weights = EWeights::Poisson;
  document.SetRequest(request);
  document.ChooseCurve(1);
  const TAnalysisFile file = ReadAnalysisFile(WriteAnalysisFile(document.File()));
  // The points are handed in beside the file, one set for each curve it lists. The last check
  // passes one set for three curves and must be refused.
  const TAnalysisDocument opened = TAnalysisDocument::Opened(file, document.Curves());
  EXPECT_TRUE(opened == document);
  // Checked on its own because comparing documents leaves the choice out. The comparison of the
  // files after it covers the choice as well.
  EXPECT_EQ(opened.Chosen(), 1);
  EXPECT_TRUE(opened.File() == document.File());
  EXPECT_THROW(TAnalysisDocument::Opened(file, {Points(1e-11)}), EAnalysisDocumentError);
}

}  // namespace
}  // namespace tscsim

/*
 * Keeps an analysis consistent while its curves, model, request and result are replaced one by
 * one. The sources and the points are parallel lists joined by index, so a command that adds or
 * removes a curve changes both and then moves the chosen index and the result's curve to match.
 * The points sit behind a shared pointer to constant data: a change builds a new list and swaps it
 * in, which leaves copies of the document held elsewhere as they were.
 */
#include "presentation/analysis_document.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tscsim {

namespace {

bool Finite(double v) {
  return std::isfinite(v);
}

bool Finite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return Finite(v); });
}

bool Finite(const TLevelParameters& l) {
  return Finite(l.Energy) && Finite(l.Frequency) && Finite(l.Density) && Finite(l.Shape);
}

// The four-iterator form of std::equal also compares the lengths, so a curve that is only the
// beginning of another is different.
bool SamePoints(const TCurvePoints& a, const TCurvePoints& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TCurvePoint& p, const TCurvePoint& q) {
                      return p.Temperature == q.Temperature && p.Current == q.Current;
                    });
}

}  // namespace

bool AllFinite(const TModelSetup& model) {
  // A missing start temperature stands in as 0 and passes, since having none is a valid setting.
  // An empty list of levels passes too.
  return std::all_of(model.Levels.begin(), model.Levels.end(),
                     [](const TLevelParameters& l) { return Finite(l); }) &&
         Finite(model.HeatingRate) && Finite(model.ElectrodeArea) &&
         Finite(model.StartTemperature.value_or(0)) && Finite(model.Background) &&
         Finite(model.BackgroundSlope) && Finite(model.BackgroundReference);
}

// The detailed record in Fit is not looked at: its statistics may be NaN, which the file keeps as
// null. The numbers tested here are the ones the file reader demands as finite.
bool AllFinite(const TFitSummary& r) {
  const bool levels = std::all_of(r.Levels.begin(), r.Levels.end(), [](const TLevelResult& l) {
    return Finite(l.Value) && Finite(l.Error) && Finite(l.PeakTemperature) &&
           Finite(l.PeakCurrent) && Finite(l.Densities) && Finite(l.DensityErrors);
  });
  const bool correlation = std::all_of(r.Correlation.begin(), r.Correlation.end(),
                                       [](const std::vector<double>& row) { return Finite(row); });
  return levels && correlation && Finite(r.BackgroundValues) && Finite(r.BackgroundErrors) &&
         Finite(r.ChiSquare) && Finite(r.ReducedChiSquare) && Finite(r.FigureOfMerit) &&
         Finite(r.Aic) && Finite(r.Bic);
}

TAnalysisDocument TAnalysisDocument::Opened(TAnalysisFile file, std::vector<TCurvePoints> curves) {
  if (curves.size() != file.Curves.size()) {
    throw EAnalysisDocumentError("解析の測定曲線の数が読んだ曲線の数と違います");
  }
  TAnalysisDocument document;
  document.sources_ = std::move(file.Curves);
  document.curves_ = std::make_shared<const std::vector<TCurvePoints>>(std::move(curves));
  document.model_ = std::move(file.Model);
  document.request_ = std::move(file.Fit);
  document.result_ = std::move(file.Result);
  const int count = static_cast<int>(document.sources_.size());
  // Without curves the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; hence the separate case. With 3 curves a stored index of 5 becomes 2.
  document.chosen_ = count == 0 ? -1 : std::clamp(document.request_.Curve, 0, count - 1);
  return document;
}

void TAnalysisDocument::AddCurve(TCurveSource source, TCurvePoints points) {
  if (points.empty())
    throw EAnalysisDocumentError("測定曲線「" + source.Path + "」に点がありません");
  if (static_cast<int>(sources_.size()) >= AnalysisMaxCurves) {
    throw EAnalysisDocumentError("測定曲線は " + std::to_string(AnalysisMaxCurves) + " 本までです");
  }
  // Copies the list before appending, because undo copies may still point at the old one.
  auto curves = std::make_shared<std::vector<TCurvePoints>>(*curves_);
  curves->push_back(std::move(points));
  curves_ = std::move(curves);
  sources_.push_back(std::move(source));
  if (chosen_ < 0) chosen_ = 0;
}

void TAnalysisDocument::RemoveCurve(int index) {
  if (index < 0 || index >= static_cast<int>(sources_.size())) return;
  auto curves = std::make_shared<std::vector<TCurvePoints>>(*curves_);
  curves->erase(curves->begin() + index);
  curves_ = std::move(curves);
  sources_.erase(sources_.begin() + index);
  // A series result rests on all its curves, so removing one of them drops it, whichever index it
  // shows.
  if (result_ && (result_->Series || result_->Curve == index)) {
    result_.reset();
  } else if (result_ && result_->Curve > index) {
    --result_->Curve;
  }
  // Follows the chosen curve as the list closes up: with curves 0 to 2 and 2 chosen, removing 0
  // gives 1. Removing 2 itself leaves 2 here and the next line lowers it to 1; removing the last
  // remaining curve gives -1.
  if (chosen_ > index) --chosen_;
  chosen_ = std::min(chosen_, static_cast<int>(sources_.size()) - 1);
}

void TAnalysisDocument::ChooseCurve(int index) {
  if (index >= 0 && index < static_cast<int>(sources_.size())) chosen_ = index;
}

void TAnalysisDocument::SetModel(TModelSetup model) {
  model_ = std::move(model);
}

void TAnalysisDocument::SetRequest(TFitSetup request) {
  request_ = std::move(request);
}

void TAnalysisDocument::SetResult(std::optional<TFitSummary> result) {
  result_ = std::move(result);
}

void TAnalysisDocument::ApplyFit(TModelSetup model, TFitSummary result) {
  // Both are tested before either is assigned, so a refused fit leaves the old model and result
  // together.
  if (!AllFinite(model) || !AllFinite(result)) {
    throw EAnalysisDocumentError(
        "フィットの結果が有限な数になりませんでした。モデルは元のままです");
  }
  model_ = std::move(model);
  result_ = std::move(result);
}

void TAnalysisDocument::ShowSeriesCurve(int index) {
  if (!result_ || !result_->Series || index < 0 || index >= static_cast<int>(sources_.size())) {
    return;
  }
  const auto c = static_cast<std::size_t>(index);
  const std::size_t levels = std::min(model_.Levels.size(), result_->Levels.size());
  // Checks all levels before the loop below writes to one, so a curve missing from a single level
  // cannot leave a half-changed model.
  for (std::size_t l = 0; l < levels; ++l) {
    const TLevelResult& level = result_->Levels[l];
    if (c >= level.Densities.size() || c >= level.DensityErrors.size()) return;
  }
  for (std::size_t l = 0; l < levels; ++l) {
    TLevelResult& level = result_->Levels[l];
    model_.Levels[l].Density = level.Value.Density = level.Densities[c];
    level.Error.Density = level.DensityErrors[c];
  }
  if (c < request_.SeriesRates.size()) model_.HeatingRate = request_.SeriesRates[c];
  const std::size_t terms = BackgroundTerms(result_->BackgroundKind);
  // Values lie curve after curve: with 2 terms, curve 1 needs 4 values and takes those at 2 and 3.
  if (terms > 0 && (c + 1) * terms <= result_->BackgroundValues.size()) {
    model_.Background = result_->BackgroundValues[c * terms];
    if (terms == 2) {
      model_.BackgroundSlope = result_->BackgroundValues[c * terms + 1];
      model_.BackgroundReference = (*curves_)[c].front().Temperature;
    }
  }
  result_->Curve = index;
}

TModelSetup TAnalysisDocument::ModelOfChosenCurve() const {
  TModelSetup model = model_;
  // Works on a copy, so the start temperature borrowed from the curve is not stored or saved as
  // the user's own.
  if (!model.StartTemperature && chosen_ >= 0) {
    model.StartTemperature = (*curves_)[static_cast<std::size_t>(chosen_)].front().Temperature;
  }
  return model;
}

TAnalysisFile TAnalysisDocument::File() const {
  TAnalysisFile file;
  file.Curves = sources_;
  file.Model = model_;
  file.Fit = request_;
  // Without curves the chosen index is -1, but the file's reader accepts indices from 0 only.
  // Opened turns it back into -1.
  file.Fit.Curve = std::max(0, chosen_);
  file.Result = result_;
  return file;
}

bool TAnalysisDocument::operator==(const TAnalysisDocument& other) const {
  TFitSetup request = request_, otherRequest = other.request_;
  // Levels out the curve index in both copies of the request, so that choosing another curve does
  // not count as a change.
  request.Curve = otherRequest.Curve = 0;
  // Copies that share their points are equal by pointer alone; the points are compared one by one
  // only when the lists are separate.
  const bool sameCurves = curves_ == other.curves_ ||
                          std::equal(curves_->begin(), curves_->end(), other.curves_->begin(),
                                     other.curves_->end(), SamePoints);
  return sources_ == other.sources_ && sameCurves && model_ == other.model_ &&
         request == otherRequest && result_ == other.result_;
}

}  // namespace tscsim

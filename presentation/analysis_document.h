// What an analysis is, apart from any window: the measured curves (how each
// was read, and its points), the model of trap levels, the fit's request, the
// last fit's result and the curve chosen; with the commands that change them
// and keep them consistent. A front end edits the request and shows the
// result; undo keeps copies of the document (the curves' points shared
// between copies), and unsaved work is a document whose file differs from
// the one last saved or opened.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"
#include "presentation/analysis_file.h"

namespace tscsim {

class EAnalysisDocumentError : public Exception {
 public:
  using Exception::Exception;
};

using TCurvePoints = std::vector<TCurvePoint>;

class TAnalysisDocument {
 public:
  // An analysis of a file and the points read from its curves, one per
  // source; the chosen curve is the file's fitted one (the first when that
  // one is gone). Throws EAnalysisDocumentError when the counts differ.
  static TAnalysisDocument Opened(TAnalysisFile file, std::vector<TCurvePoints> curves);

  const std::vector<TCurveSource>& Sources() const { return sources_; }
  const std::vector<TCurvePoints>& Curves() const { return *curves_; }
  const TModelSetup& Model() const { return model_; }
  const TFitSetup& Request() const { return request_; }
  const std::optional<TFitSummary>& Result() const { return result_; }
  int Chosen() const { return chosen_; }  // -1 without curves

  // Throws EAnalysisDocumentError for a curve without points or one beyond
  // AnalysisMaxCurves. The first curve added is chosen.
  void AddCurve(TCurveSource source, TCurvePoints points);
  // A result fitted on the curve (or on a series it was part of) goes with
  // it; a result of a later curve keeps pointing at that curve. An index out
  // of range changes nothing.
  void RemoveCurve(int index);
  void ChooseCurve(int index);  // out of range: nothing changes
  void SetModel(TModelSetup model);
  void SetRequest(TFitSetup request);
  // A series' result shown for another of its curves, or none.
  void SetResult(std::optional<TFitSummary> result);
  // The fit's model and result replace the document's, but only when every
  // number of both is finite: else EAnalysisDocumentError and nothing changes.
  void ApplyFit(TModelSetup model, TFitSummary result);
  // A series' result shown for another of its curves: the model takes that
  // curve's densities, its rate from the request's series rates and its
  // background (a slope's reference at the curve's first temperature), and
  // the result points at it. Without a series result, or for a curve the
  // result has no densities of, nothing changes.
  void ShowSeriesCurve(int index);

  // The model as it runs for the chosen curve: without a start temperature
  // of its own its integral starts where that curve starts.
  TModelSetup ModelOfChosenCurve() const;

  // As saved: the request's curve is the chosen one.
  TAnalysisFile File() const;

  // The same curves, model, request and result; which curve is chosen is no
  // change of its own.
  bool operator==(const TAnalysisDocument& other) const;

 private:
  std::vector<TCurveSource> sources_;
  // Shared by copies until a curve is added or removed.
  std::shared_ptr<const std::vector<TCurvePoints>> curves_ =
      std::make_shared<const std::vector<TCurvePoints>>();
  TModelSetup model_;
  TFitSetup request_;
  std::optional<TFitSummary> result_;
  int chosen_ = -1;
};

// Whether every number of the model and the result is finite, as a file needs them.
bool AllFinite(const TModelSetup& model);
bool AllFinite(const TFitSummary& result);

}  // namespace tscsim

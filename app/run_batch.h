// A run's output gathered on the run's own thread and handed to the window in
// one piece, so the window's thread does a few appends per batch instead of
// work for every line and point.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/curve.h"
#include "core/run_view.h"
#include "presentation/listing_buffer.h"

namespace tscsim {

struct TRunBatch {
  TRunBatch() { Listing.Clear(); }

  // Appends a UTF-8 line to both forms of the listing.
  void AddLine(std::string_view utf8Line);
  bool Empty() const { return Lines == 0 && Points.empty() && !Peak; }
  // The lines as the listing box shows them: Listing's bytes decoded, each
  // line on its own.
  const std::string& ShownText() const { return shownIsBytes_ ? Listing.Bytes() : shownText_; }

  // The lines as a listing file holds them.
  TListingBuffer Listing;
  std::size_t Lines = 0;
  std::vector<TCurvePoint> Points;
  // The last peak shown, which replaces all before it.
  std::optional<TCurvePeak> Peak;

 private:
  // ASCII lines read the same in both forms: the shown text is kept apart
  // only from the first line that is not.
  bool shownIsBytes_ = true;
  std::string shownText_;
};

// A run's view that also takes batches: the lines, points and peak of a
// batch, in that order, as if shown one by one.
class TBatchedRunView : public TRunView {
 public:
  virtual void AddRunBatch(TRunBatch batch) = 0;
};

}  // namespace tscsim

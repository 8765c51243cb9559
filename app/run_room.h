// The room a run's output takes, foreseen from its parameters. The listing
// and the curve then claim their storage once, as the run starts, instead of
// growing by doubling while it goes on: every doubling copies all that came
// before and touches fresh memory, which made a program's first run slow.
#pragma once

#include <cstddef>

#include "core/run_parameters.h"

namespace tscsim {

// The most bytes a row of the table takes: a blank, two numbers of at most 22
// characters ("-1.23456789012345E-308") with eight blanks between them, CR LF.
inline constexpr std::size_t ListingRowBytes = 1 + 22 + 8 + 22 + 2;

struct TRunRoom {
  std::size_t Points = 0;        // of the curve, one row of the table each
  std::size_t ListingLines = 0;  // head and rows
  std::size_t ListingBytes = 0;  // in either form of the listing
};

// No room for parameters the run refuses. A run beyond the listing box's
// capacity gets room up to it and grows from there, so that one stopped early
// has not claimed gigabytes.
TRunRoom RoomForRun(const TRunParameters& params);

}  // namespace tscsim

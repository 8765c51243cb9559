#include "app/run_room.h"

#include <algorithm>

#include "presentation/listing_buffer.h"

namespace tscsim {

namespace {

// The head: a few dozen lines of far less than a hundred bytes.
constexpr std::size_t HeadLines = 32;
constexpr std::size_t HeadBytes = 4096;

}  // namespace

TRunRoom RoomForRun(const TRunParameters& params) {
  if (CheckTemperatures(params) || CheckSettings(params)) return {};
  // The points from the start temperature on, one interval apart, up to the
  // end (the checks keep them below MaxCurvePoints). The temperatures are
  // summed and rounded as they go, which may bring in a few more: room that
  // falls short by one point would cost a doubling at the very end.
  const long double intervals =
      (static_cast<long double>(params.EndTemperature) - params.StartTemperature) /
      params.TemperatureInterval;
  const auto expected = static_cast<std::size_t>(intervals) + 1;
  const std::size_t mostPoints = TListingBuffer::Capacity / ListingRowBytes;
  const std::size_t points = std::min(expected + expected / 64 + 16, mostPoints);
  return {.Points = points,
          .ListingLines = HeadLines + points,
          .ListingBytes = HeadBytes + points * ListingRowBytes};
}

}  // namespace tscsim

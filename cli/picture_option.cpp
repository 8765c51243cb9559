/*
 * Turns the png and svg options into picture requests, one per entry and in their order; other
 * options are passed over.
 */
#include "cli/curve_picture.h"

namespace tscsim {

std::vector<TPictureRequest> PictureRequests(const TCommandLine& line) {
  std::vector<TPictureRequest> requests;
  for (const auto& [name, value] : line.Values) {
    if (name == "png") requests.push_back({value, TPictureFormat::Png});
    if (name == "svg") requests.push_back({value, TPictureFormat::Svg});
  }
  return requests;
}

}  // namespace tscsim

#include "presentation/axis_labels.h"

namespace tscsim {

std::string FormatLeftAxisLabel(double, char) {
  return {};
}

std::string FormatBottomAxisLabel(double, char, std::string_view) {
  return {};
}

}  // namespace tscsim

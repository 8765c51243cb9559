/*
 * Appends warnings to a result in the order they come, duplicates included, and names a background
 * in lower case, with an empty string for a value outside the enumerators.
 */
#include "analysis/fit/fit_warnings.h"

namespace tscsim {

namespace fit {

void Warn(TFitResult& result, const TFitWarning& warning) {
  result.WarningKinds.push_back(warning);
}

}  // namespace fit

std::string BackgroundName(EBackground background) {
  switch (background) {
    case EBackground::None:
      return "none";
    case EBackground::Constant:
      return "constant";
    case EBackground::Linear:
      return "linear";
    case EBackground::Exponential:
      return "exponential";
    case EBackground::Auto:
      return "auto";
  }
  return {};
}

}  // namespace tscsim

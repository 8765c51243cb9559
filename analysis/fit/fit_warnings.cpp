/*
 * Maps the fit's enums to display words and appends warnings to a result. Neither switch has a
 * default case, so a value outside the enum falls through to an empty string.
 */
#include "analysis/fit/fit_warnings.h"

namespace tscsim {

namespace fit {

std::string ExtraName(EExtraParameter which) {
  switch (which) {
    case EExtraParameter::Order:
      return "order b";
    case EExtraParameter::Mixing:
      return "mixing alpha";
    case EExtraParameter::Sigma:
      return "width sigma";
    case EExtraParameter::Retrapping:
      // Named as a logarithm because the solver holds ln R, not R.
      return "ln retrapping ratio R";
  }
  return {};
}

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

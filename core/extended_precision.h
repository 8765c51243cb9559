// The calculation works in the x87 80-bit extended format and relies on it:
// every intermediate is a long double with a 64-bit significand.
#pragma once

#include <cfenv>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "tscsim needs long double to be the 80-bit extended format (64-bit significand)");

namespace tscsim {

// Holds the floating-point environment of a calculation for its lifetime:
// round to nearest, extended precision for x87 operations, no traps. The
// caller's environment (its flags, rounding mode and precision) comes back on
// destruction, also when the calculation ends in an exception. Guards nest:
// within a guard of the same thread another costs nothing, so a function
// that holds one may be called point by point from a curve that holds one.
class TFloatEnvironmentGuard {
 public:
  TFloatEnvironmentGuard();
  ~TFloatEnvironmentGuard();
  TFloatEnvironmentGuard(const TFloatEnvironmentGuard&) = delete;
  TFloatEnvironmentGuard& operator=(const TFloatEnvironmentGuard&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace tscsim

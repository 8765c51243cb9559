// Checks ExpExtended against MPFR (64 bits, round to nearest) on many random
// arguments over the whole range, on edge arguments and on every argument of
// the default run; counts how often the fast path hands over to MPFR and
// measures the fast path's largest error against its bound.
//
// Usage: tscsim_exp_check [COUNT]   (COUNT random arguments, default 10^7)
// Exit status 0 when every argument agrees, 1 otherwise.

#include <mpfr.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/exp.h"
#include "core/exp_approximation.h"
#include "core/extended_precision.h"
#include "core/run_parameters.h"
#include "tests/core/run_exp_arguments.h"

namespace tscsim {
namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// |Head + Tail - e^x / 2^Exponent| divided by the error bound, by MPFR at 192 bits.
class TErrorMeter {
 public:
  TErrorMeter() {
    mpfr_inits2(192, exact_, part_, nullptr);
    mpfr_init2(argument_, 53);
  }
  ~TErrorMeter() { mpfr_clears(exact_, part_, argument_, nullptr); }
  TErrorMeter(const TErrorMeter&) = delete;
  TErrorMeter& operator=(const TErrorMeter&) = delete;

  double ErrorInBounds(double x, const exp_detail::TExpApproximation& e) {
    mpfr_set_d(argument_, x, MPFR_RNDN);
    mpfr_exp(exact_, argument_, MPFR_RNDN);
    mpfr_mul_2si(exact_, exact_, -e.Exponent, MPFR_RNDN);
    mpfr_set_ld(part_, e.Head, MPFR_RNDN);
    mpfr_sub(exact_, exact_, part_, MPFR_RNDN);
    mpfr_set_ld(part_, e.Tail, MPFR_RNDN);
    mpfr_sub(exact_, exact_, part_, MPFR_RNDN);
    mpfr_abs(exact_, exact_, MPFR_RNDN);
    mpfr_set_ld(part_, exp_detail::ExpApproximationErrorBound, MPFR_RNDN);
    mpfr_div(exact_, exact_, part_, MPFR_RNDN);
    return mpfr_get_d(exact_, MPFR_RNDU);
  }

 private:
  mpfr_t exact_, part_, argument_;
};

struct TCheck {
  long arguments = 0;
  long differences = 0;
  long handedToMpfr = 0;
  long measured = 0;
  double largestError = 0;  // in units of the bound
  double largestErrorAt = 0;
  TErrorMeter meter;

  void Check(double x, bool measure) {
    if (!(x > ExpUnderflowArgument && x < ExpOverflowArgument)) return;
    ++arguments;
    const long double ours = ExpExtended(x), reference = ExpExtendedMpfr(x);
    if (!SameBits(ours, reference)) {
      if (differences < 20) std::printf("DIFFERENT x=%a: %La, MPFR %La\n", x, ours, reference);
      ++differences;
    }
    const exp_detail::TExpApproximation e = exp_detail::ApproximateExp(x);
    if (!exp_detail::RoundsToHead(e)) ++handedToMpfr;
    if (measure) {
      ++measured;
      const double error = meter.ErrorInBounds(x, e);
      if (error > largestError) {
        largestError = error;
        largestErrorAt = x;
      }
    }
  }
};

std::vector<double> EdgeArguments() {
  std::vector<double> xs;
  for (int i = -708; i <= 709; ++i) xs.push_back(i);
  double low = ExpUnderflowArgument, high = ExpOverflowArgument;
  for (int i = 0; i < 10000; ++i) {
    low = std::nextafter(low, 0.0);
    high = std::nextafter(high, 0.0);
    xs.push_back(low);
    xs.push_back(high);
  }
  double tiny = std::numeric_limits<double>::denorm_min();
  for (int i = 0; i < 2000 && tiny < 1; ++i, tiny *= 1.5) {
    xs.push_back(tiny);
    xs.push_back(-tiny);
  }
  for (double x : {0.0, -0.0, 1e-300, -1e-300, DBL_MIN, -DBL_MIN}) xs.push_back(x);
  for (int k = -1021; k <= 1023; ++k) {
    const double multiple = k * 0.6931471805599453;
    xs.push_back(std::nextafter(multiple, -INFINITY));
    xs.push_back(multiple);
    xs.push_back(std::nextafter(multiple, INFINITY));
  }
  return xs;
}

}  // namespace
}  // namespace tscsim

int main(int argc, char** argv) {
  using namespace tscsim;
  const long count = argc > 1 ? std::atol(argv[1]) : 10'000'000;
  const auto start = std::chrono::steady_clock::now();
  TFloatEnvironmentGuard environment;  // as during a run
  TCheck check;

  for (double x : EdgeArguments()) check.Check(x, true);
  const long edges = check.arguments;

  for (double x : CollectRunExpArguments(ReadParameters(DefaultInputTexts, '.')).Arguments)
    check.Check(x, true);
  const long defaultRun = check.arguments - edges;

  // Half uniform over the whole range, two fifths with magnitudes spread
  // evenly over the binades down to the subnormals, a tenth within 1 of the
  // range bounds. The error is measured on every tenth.
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> uniform(ExpUnderflowArgument, ExpOverflowArgument);
  std::uniform_real_distribution<double> mantissa(1, 2), unit(0, 1);
  std::uniform_int_distribution<int> binade(-1074, 9);
  for (long i = 0; i < count; ++i) {
    double x;
    const long kind = i % 10;
    do {
      if (kind < 5) {
        x = uniform(random);
      } else if (kind < 9) {
        x = std::ldexp(mantissa(random), binade(random));
        if (random() % 2) x = -x;
      } else {
        x = random() % 2 ? ExpUnderflowArgument + unit(random) : ExpOverflowArgument - unit(random);
      }
    } while (!(x > ExpUnderflowArgument && x < ExpOverflowArgument));
    check.Check(x, i % 10 == 3 || i % 10 == 7);
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%ld arguments in the range (%ld random, %ld edge, %ld of the default run): "
      "%ld differences from MPFR\n",
      check.arguments, check.arguments - edges - defaultRun, edges, defaultRun, check.differences);
  std::printf("fast path undecided, handed to MPFR: %ld (1 in %.0f)\n", check.handedToMpfr,
              check.handedToMpfr ? double(check.arguments) / check.handedToMpfr : 0.0);
  std::printf(
      "largest error of the fast path on %ld measured arguments: %.4g of its bound 2^-80 "
      "(2^%.1f), at x=%a\n",
      check.measured, check.largestError, std::log2(check.largestError) - 80, check.largestErrorAt);
  std::printf("%.1f s\n", seconds);
  return check.differences == 0 ? 0 : 1;
}

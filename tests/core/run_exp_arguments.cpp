/*
 * Computes a curve through an exponential hook that logs its argument and then evaluates it with
 * MPFR, so one pass yields both arguments and points.
 */
#include "tests/core/run_exp_arguments.h"

#include "core/exp.h"

namespace tscsim {

TRunExpArguments CollectRunExpArguments(const TRunParameters& params) {
  TRunExpArguments run;
  const auto mpfrExp = [](long double x) { return ExpExtendedMpfr(static_cast<double>(x)); };
  ComputeCurveWithExp(
      params, [&](const TCurvePoint& point, const TCurvePeak&) { run.Points.push_back(point); },
      [](const std::string&) {},
      [&](double x, const TMathErrorReport& report) {
        // Logged ahead of the range rules, which may settle the result without mpfrExp.
        run.Arguments.push_back(x);
        return ExpWithRangeRules(x, report, mpfrExp);
      });
  return run;
}

}  // namespace tscsim

// Any bytes as a data file read with any reader options (chosen by the first
// two bytes): the reader gives a curve that a fit can take — temperatures
// above zero and strictly rising, finite currents, a positive sigma per point
// when asked for — or a heating record's rows as they stand, or a data error;
// nothing else.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/measured_curve.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

TReadOptions TakeOptions(std::string_view& input) {
  TReadOptions options;
  if (input.size() < 2) return options;
  const auto a = static_cast<unsigned char>(input[0]);
  const auto b = static_cast<unsigned char>(input[1]);
  input.remove_prefix(2);
  options.DecimalSeparator = (a & 1) ? ',' : '.';
  options.TemperatureUnit = (a & 2) ? ETemperatureUnit::Celsius : ETemperatureUnit::Kelvin;
  options.ExactColumns = (a & 4) == 0;
  static constexpr double Scales[] = {1, 1e-12, 1e300, 1e-300};
  options.CurrentScale = Scales[(a >> 3) & 3];
  options.HeatingRecord = (a & 32) != 0;
  options.TemperatureColumn = 1 + (b & 3);
  options.CurrentColumn = 1 + ((b >> 2) & 3);
  options.SigmaColumn = (b >> 4) & 3;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const TReadOptions options = TakeOptions(input);
  TMeasuredCurve curve;
  try {
    curve = ReadMeasuredCurve(std::string(input), options);
  } catch (const EDataError& e) {
    Check(std::string_view(e.what()).size() > 0, "a data error says what is wrong");
    return 0;
  }
  Check(!curve.Points.empty(), "a curve has points");
  if (options.HeatingRecord) {
    // The rows as they stand, for the heating's own checks.
    Check(curve.Sigmas.empty() && curve.Repairs.empty(), "a record is passed on unrepaired");
    return 0;
  }
  Check(curve.Sigmas.size() == (options.SigmaColumn ? curve.Points.size() : 0),
        "one sigma per point exactly when a sigma column is read");
  for (std::size_t i = 0; i < curve.Points.size(); ++i) {
    const TCurvePoint& p = curve.Points[i];
    Check(p.Temperature > 0 && p.Temperature <= MaxDataTemperature,
          "temperatures above 0 K and at most the hottest a sample survives");
    Check(std::fabs(p.Current) <= MaxDataCurrent, "currents within what instruments record");
    if (i > 0) Check(p.Temperature > curve.Points[i - 1].Temperature, "rising temperatures");
    if (!curve.Sigmas.empty()) {
      Check(curve.Sigmas[i] > 0 && std::isfinite(curve.Sigmas[i]), "sigmas above 0");
    }
  }
  Check(curve.Repairs.size() <= 5, "at most one repair of each kind");
  for (const TDataRepair& repair : curve.Repairs) {
    Check(repair.Kind == EDataRepair::Reversed || !repair.Lines.empty(),
          "each repair but the turn names its lines");
  }
  return 0;
}

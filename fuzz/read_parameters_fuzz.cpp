// Any bytes as the nine field texts: ReadParameters gives the record of the
// nine values, or the error of the first text that is not a number, exactly
// as reading the texts one by one would.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/parse_real.h"
#include "core/run_parameters.h"
#include "fuzz/field_texts.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char separator = TakeSeparator(input);
  const TInputTexts texts = SplitFieldTexts(input);

  // The texts one by one, up to the first that fails.
  double values[9] = {};
  std::optional<std::string> firstError;
  bool firstIsOverflow = false;
  for (std::size_t field = 0; field < texts.size() && !firstError; ++field) {
    try {
      values[field] = ParseReal(texts[field], separator);
    } catch (const EConvertError& e) {
      firstError = e.what();
    } catch (const EOverflow& e) {
      firstError = e.what();
      firstIsOverflow = true;
    }
  }

  TRunParameters p;
  try {
    p = ReadParameters(texts, separator);
  } catch (const EConvertError& e) {
    Check(firstError && !firstIsOverflow && *firstError == e.what(),
          "the conversion error of the first text that is not a number", Escaped(e.what()));
    return 0;
  } catch (const EOverflow& e) {
    Check(firstError && firstIsOverflow, "the overflow of the first text beyond the range");
    return 0;
  }
  Check(!firstError, "every text was a number", firstError.value_or(""));

  const double members[9] = {p.ActivationEnergy, p.EscapeFrequency, p.TrapDensity,
                             p.StartTemperature, p.EndTemperature,  p.HeatingRate,
                             p.ElectrodeArea,    p.IntegrationStep, p.TemperatureInterval};
  for (int field = 0; field < 9; ++field) {
    Check(SameDouble(members[field], values[field]), "each member holds its text's value",
          Escaped(texts[field]));
  }
  const double trapEnergy = static_cast<double>(static_cast<long double>(p.ActivationEnergy) *
                                                static_cast<long double>(ElementaryCharge));
  Check(SameDouble(p.TrapEnergy, trapEnergy), "TrapEnergy is the rounded extended product");
  return 0;
}

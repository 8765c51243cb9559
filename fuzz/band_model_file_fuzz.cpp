// Any bytes as a band model file: the reader gives a model the band model
// accepts, whose steps last a positive, finite time and whose output times
// rise to the step's end, or EBandModelFileError naming a line the text has,
// and nothing else.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "model/band_model.h"
#include "model/band_steps.h"
#include "model/model_input.h"
#include "presentation/band_model_file.h"

namespace {

using namespace tscsim;
using namespace tscsim::fuzz;

void CheckSteps(const TBandModel& model) {
  for (const TBandStep& step : model.Steps) {
    const double duration = StepDuration(step);
    Check(std::isfinite(duration) && duration > 0, "a step lasts a positive, finite time");
    if (step.Points > 1000) continue;  // the times of a long step take too long to check
    const std::vector<double> times = StepOutputTimes(step);
    Check(!times.empty() && times.size() <= static_cast<std::size_t>(step.Points),
          "at most a time per output point");
    Check(times.back() == duration, "the last output time ends the step");
    double before = 0;
    for (const double t : times) {
      Check(t > before && t <= duration, "output times rise within the step");
      before = t;
      const double temperature = StepTemperature(step, t);
      Check(std::isfinite(temperature) && temperature > 0, "temperatures stay positive");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const TBandModel model = ReadBandModelText(text);
    CheckBandModel(model);
    CheckSteps(model);
  } catch (const EBandModelFileError& fault) {
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Check(fault.Line >= 1 && fault.Line <= lines, "the line named lies in the text",
          Escaped(fault.what()));
  } catch (const EModelInput& fault) {
    Fail("values accepted by the reader are refused by the model", Escaped(fault.what()));
  }
  return 0;
}

// The file of a band model (model/band_model.h), JSON, concentrations in
// cm-3 and coefficients in cm3/s:
//   {"traps": [{"energy": eV, "frequency": Hz, "concentration": N, "filled": n0,
//               "retrapping": A_n}],
//    "centres": [{"concentration": M, "filled": m0, "recombination": A_m}],
//    "deep_traps": [{"concentration": D, "filled": d0, "capture": B}],      (may be left out)
//    "conduction": {"mobility": cm2/(V s), "field": V/m, "area": mm2},
//    "steps": [{"irradiate": {"temperature": K, "time": s, "rate": pairs/(cm3 s)}},
//              {"pause": {"temperature": K, "time": s}},
//              {"heat": {"from": K, "to": K, "rate": K/s, "heating": "linear"}},
//              {"heat": {"record": [[s, K], ...], "to": K}},
//              {"cool": {"from": K, "to": K, "rate": K/s}}]}
// Every step may add "points", its output points (10 for irradiation and a
// pause, one per kelvin for heating and cooling); "heating" is linear
// (the default) or hyperbolic (the rate is that at "from"). The file is
// outside input: every value is checked, and a fault names its line and key.
#pragma once

#include <cstddef>
#include <string>

#include "core/errors.h"
#include "model/band_model.h"

namespace tscsim {

enum class EBandFileFault {
  NotJson,      // the text is not JSON
  Missing,      // a key the model needs is not there
  UnknownKey,   // a key no model has (a misspelt one)
  WrongType,    // a number where a list belongs, ...
  OutOfRange,   // negative, zero where it must not be, or beyond the largest allowed
  TooMany,      // more levels, steps or record rows than allowed
  OverFilled,   // filled above the concentration
  NotNeutral,   // the centres' holes do not balance the trapped electrons
  WrongWay,     // a heating ending below its start, a cooling above it
  UnknownStep,  // a step that is none of irradiate, pause, heat, cool
};

class EBandModelFileError : public Exception {
 public:
  EBandModelFileError(EBandFileFault fault, int line, std::string key, const std::string& what)
      : Exception("line " + std::to_string(line) + (key.empty() ? "" : ", " + key) + ": " + what),
        Fault(fault),
        Line(line),
        Key(std::move(key)) {}
  EBandFileFault Fault;
  int Line = 0;     // from 1
  std::string Key;  // where in the file: "traps[2].filled" (counted from 1)
};

inline constexpr std::size_t BandModelMaxBytes = 1 << 20;

// The model the text describes, accepted by CheckBandModel; throws
// EBandModelFileError.
TBandModel ReadBandModelText(const std::string& text);

// The model in the regular file at path of at most BandModelMaxBytes;
// throws EDataFileError when it cannot be read, EBandModelFileError.
TBandModel ReadBandModelFile(const std::string& path);

}  // namespace tscsim

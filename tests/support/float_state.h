// The parts of the floating-point environment that a run must give back to
// its caller: the x87 control word, the SSE controls, the raised flags and the
// rounding mode.
#pragma once

#include <fpu_control.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cstdio>
#include <string>

namespace tscsim {

struct TFloatState {
  fpu_control_t controlWord;
  unsigned mxcsr;
  int flags;
  int rounding;
  bool operator==(const TFloatState&) const = default;
};

inline TFloatState CurrentFloatState() {
  TFloatState s{};
  _FPU_GETCW(s.controlWord);
  s.mxcsr = _mm_getcsr();
  s.flags = std::fetestexcept(FE_ALL_EXCEPT);
  s.rounding = std::fegetround();
  return s;
}

inline std::string Describe(const TFloatState& s) {
  char text[96];
  std::snprintf(text, sizeof text, "control word %04X, MXCSR %08X, flags %02X, rounding %X",
                static_cast<unsigned>(s.controlWord), s.mxcsr, static_cast<unsigned>(s.flags),
                static_cast<unsigned>(s.rounding));
  return text;
}

}  // namespace tscsim

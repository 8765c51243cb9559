#include "core/extended_precision.h"

#include <fpu_control.h>

namespace tscsim {

TFloatEnvironmentGuard::TFloatEnvironmentGuard() {
  std::feholdexcept(&saved_);  // saves everything, clears the flags, masks all traps
  std::fesetround(FE_TONEAREST);
  fpu_control_t cw;
  _FPU_GETCW(cw);
  cw |= _FPU_EXTENDED;  // x87 precision control: 64-bit significand
  _FPU_SETCW(cw);
}

TFloatEnvironmentGuard::~TFloatEnvironmentGuard() {
  std::fesetenv(&saved_);
}

}  // namespace tscsim

#include "core/extended_precision.h"

#include <fpu_control.h>

namespace tscsim {

namespace {

// How many guards this thread holds. Only the outermost one saves and
// restores: an inner guard finds the calculation's environment in place, and
// saving and restoring the whole environment costs more than a term of an
// integral (0.6 us against 0.3 us).
thread_local int heldGuards = 0;

}  // namespace

TFloatEnvironmentGuard::TFloatEnvironmentGuard() {
  if (heldGuards++ > 0) return;
  std::feholdexcept(&saved_);  // saves everything, clears the flags, masks all traps
  std::fesetround(FE_TONEAREST);
  fpu_control_t cw;
  _FPU_GETCW(cw);
  cw |= _FPU_EXTENDED;  // x87 precision control: 64-bit significand
  _FPU_SETCW(cw);
}

TFloatEnvironmentGuard::~TFloatEnvironmentGuard() {
  if (--heldGuards > 0) return;
  std::fesetenv(&saved_);
}

}  // namespace tscsim

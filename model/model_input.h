// Parameters of a simulation that the model cannot take: an order outside
// (1, 3], a width that is not positive, a heating record that does not rise.
// The message names the fault in the command line's words.
#pragma once

#include "core/errors.h"

namespace tscsim {

class EModelInput : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace tscsim

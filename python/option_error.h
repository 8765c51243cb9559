// A keyword the package cannot take (tscsim.OptionError), with the message the
// command line gives for the same option.
#pragma once

#include "core/errors.h"

namespace tscsim::python {

class EOptionError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace tscsim::python

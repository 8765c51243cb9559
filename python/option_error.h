// A keyword the package cannot take (tscsim.OptionError): the options' error
// of every front end, its options named as keywords when raised.
#pragma once

#include "presentation/option_error.h"

namespace tscsim::python {

using tscsim::EOptionError;

}  // namespace tscsim::python

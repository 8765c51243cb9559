// Options named as Python's keywords: "rate-unit" -> "rate_unit=", as the
// options' errors spell them (the other errors' words name keywords already).
#pragma once

#include <string>

namespace tscsim::python {

// The keyword that sets an option: "rate-unit" -> "rate_unit=", "from" -> "from_=".
std::string KeywordSpelling(const std::string& option);

}  // namespace tscsim::python

// Options named as Python's keywords: "rate-unit" -> "rate_unit=". The
// options' errors are spelled so; the texts of other errors that still name
// the command line's flags ("--decimal-separator ,") are worded again.
#pragma once

#include <string>

namespace tscsim::python {

// The keyword that sets an option: "rate-unit" -> "rate_unit=", "from" -> "from_=".
std::string KeywordSpelling(const std::string& option);

//   "--levels needs a whole number from 1 to 10, not two"
//     -> "levels= needs a whole number from 1 to 10, not two"
//   "--from is not a number: warm" -> "from_= is not a number: warm"
std::string KeywordMessage(const std::string& message);

}  // namespace tscsim::python

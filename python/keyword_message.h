// A check's message in the words of Python keywords: the command line's
// names of options ("--rate-unit") become the keywords that set them
// ("rate_unit="), so that both front ends share the checks and each names
// what its user wrote.
#pragma once

#include <string>

namespace tscsim::python {

//   "--levels needs a whole number from 1 to 10, not two"
//     -> "levels= needs a whole number from 1 to 10, not two"
//   "--from is not a number: warm" -> "from_= is not a number: warm"
std::string KeywordMessage(const std::string& message);

}  // namespace tscsim::python

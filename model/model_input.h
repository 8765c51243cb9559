// Parameters of a simulation that the model cannot take: an order outside
// (1, 3], a width that is not positive, a heating record that does not rise.
// The message names the fault in the command line's words.
#pragma once

#include <cstddef>
#include <string>

#include "core/errors.h"

namespace tscsim {

class EModelInput : public Exception {
 public:
  using Exception::Exception;
};

enum class ERecordFault {
  TimeNotFinite,
  TemperatureNotPositive,
  TimeNotRising,
  TemperatureNotRising
};

// A heating record refused row by row: the row (from 0) and the fault, so
// that a reader can name the line of its file (Kind for one in another language).
class EHeatingRecordError : public EModelInput {
 public:
  EHeatingRecordError(std::size_t row, ERecordFault kind, const std::string& fault)
      : EModelInput("heating record, row " + std::to_string(row + 1) + ": " + fault),
        Row(row),
        Kind(kind),
        Fault(fault) {}
  std::size_t Row;
  ERecordFault Kind;
  std::string Fault;
};

}  // namespace tscsim

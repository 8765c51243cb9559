// A measured TSC curve as a text file: columns of temperature and current
// (and optionally the current's standard deviation), one point per line.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/curve.h"
#include "core/errors.h"

namespace tscsim {

// What is wrong with a data file, for a message in another language than the
// command line's: the kind, the line and the values the message names.
enum class EDataFault {
  Other,                   // no kind of its own: the message only
  ColumnCount,             // Values: expected, found, "," when decimal commas would read it
  NotANumber,              // Values: the field
  BeyondRange,             // Values: the field
  TemperatureNotPositive,  // in K; Values: "C" when the number would be a temperature in °C
  TemperatureBelowZero,    // in °C: below -273.15 °C
  CurrentNotFinite,
  SigmaNotPositive,
  AveragedSigma,
  NotRising,      // Values: the temperature, the one before (K)
  TooManyPoints,  // Values: the most
  NoData,
  TooLarge,        // Values: bytes, the most in MiB
  MissingColumn,   // Values: columns found, the column missing
  RecordTooShort,  // a heating record of fewer than two rows
  RecordTimeNotFinite,
  RecordTemperatureNotPositive,
  RecordTimeNotRising,
  RecordTemperatureNotRising,
  TemperatureTooHigh,  // above MaxDataTemperature
  CurrentTooLarge,     // in size above MaxDataCurrent (the current or its sigma)
};

// A setting of the reader that would read a refused file, for the front end
// to name as its user sets it.
enum class EDataAdvice {
  None,
  DecimalComma,  // the file writes decimal commas
  Columns,       // other columns may be chosen
  Celsius,       // the temperatures look like °C
};

// A data file that cannot be read as a curve; the message names the line and
// what is wrong with it.
class EDataError : public Exception {
 public:
  using Exception::Exception;
  // The fault said after a place, "a.txt: " + fault.what(), of the same kind.
  EDataError(const std::string& place, const EDataError& fault)
      : Exception(place + fault.what()),
        Line(fault.Line),
        Fault(fault.Fault),
        Values(fault.Values),
        Advice(fault.Advice) {}
  // "line N: " + english when the fault has a line.
  EDataError(std::size_t line, EDataFault fault, std::vector<std::string> values,
             const std::string& english)
      : Exception((line ? "line " + std::to_string(line) + ": " : std::string()) + english),
        Line(line),
        Fault(fault),
        Values(std::move(values)) {}
  std::size_t Line = 0;  // from 1; 0 when the fault is of no one line
  EDataFault Fault = EDataFault::Other;
  std::vector<std::string> Values;
  EDataAdvice Advice = EDataAdvice::None;
};

enum class ETemperatureUnit { Kelvin, Celsius };

// The largest file read as a curve: beyond these the reader refuses before
// it holds more than this much, so that a mistaken file cannot exhaust memory.
inline constexpr std::size_t MaxDataBytes = 256u << 20;  // 256 MiB
inline constexpr std::size_t MaxDataPoints = 4'000'000;
// Beyond what any instrument records: no sample stays solid above 5000 K, and
// a current (or count) beyond 1e30 is a misread field; such numbers would
// overflow the analyses' sums and logarithms into infinities that look like
// results.
inline constexpr double MaxDataTemperature = 5000;  // K
inline constexpr double MaxDataCurrent = 1e30;      // in the curve's unit, either sign

struct TReadOptions {
  char DecimalSeparator = '.';  // the file's, never the command line's
  ETemperatureUnit TemperatureUnit = ETemperatureUnit::Kelvin;
  double CurrentScale = 1;  // A per unit of the current column: 1e-12 for pA
  // 1-based columns. With ExactColumns every data line has exactly the
  // columns used (two, or three with a sigma column); otherwise more are
  // allowed and ignored.
  int TemperatureColumn = 1;
  int CurrentColumn = 2;
  int SigmaColumn = 0;  // 0: no column of standard deviations
  bool ExactColumns = true;
  // A heating record (time in s, temperature) rather than a curve: its rows are
  // passed on as they stand for the heating's own checks: nothing averaged,
  // dropped or skipped, a "nan" refused with its line, and the first column
  // free to start at 0 s.
  bool HeatingRecord = false;
};

// One kind of repair the reader made, with the lines it touched (the first
// few named, the rest counted); each front end words it.
// Reversed: the temperatures fell (no lines named). Sorted: temperatures out
// of order within the jitter of their own log.
enum class EDataRepair { Averaged, SteppedBack, NaNSkipped, Reversed, Sorted };
struct TDataRepair {
  EDataRepair Kind = EDataRepair::Averaged;
  std::vector<std::size_t> Lines;  // from 1
  std::size_t More = 0;            // lines beyond those named
  double Jitter = 0;               // K, with Sorted: the temperatures' own jitter
  bool operator==(const TDataRepair&) const = default;
};

struct TMeasuredCurve {
  std::vector<TCurvePoint> Points;  // K, A; temperatures strictly rising
  std::vector<double> Sigmas;       // A, one per point with a sigma column, else empty
  // What was repaired, each naming the lines: the file read backwards,
  // temperatures sorted, repeated temperatures averaged, short backward steps
  // dropped, NaN rows skipped.
  std::vector<TDataRepair> Repairs;
};

// Reads the text of a data file. Columns are separated by blanks, tabs,
// semicolons or commas (not commas when the decimal separator is a comma);
// "#" starts a comment up to the end of the line; blank lines are skipped; the
// first line with text may be a header of names. Temperatures must be above
// 0 K (after conversion from Celsius), currents finite, sigmas above zero.
// A file whose last temperature lies below its first is read backwards; a
// temperature equal to the one before is averaged with it; one up to three
// lines that step back by no more than three of the last rising steps are
// dropped; a log whose steps back stay within six times the jitter of its
// temperatures is sorted; a row holding "nan" is skipped; each with a warning
// naming the lines. Anything else bad throws EDataError "line N: ...", a
// wrong column count with the advice of decimal commas where they would read
// the line.
TMeasuredCurve ReadMeasuredCurve(const std::string& text, const TReadOptions& options);

// Two columns, temperature in K and current in A: the points only.
std::vector<TCurvePoint> ReadMeasuredCurve(const std::string& text, char decimalSeparator);

}  // namespace tscsim

/*
 * Parses the two text inputs of a simulation, a table of trap levels and a heating record, into
 * checked model values. Table lines are cut at the comment, split into columns and read one by
 * one, so a fault is caught while its line number is known. The record instead goes through
 * ReadMeasuredCurve, and its rows are checked as a whole; ContentLines then goes over the text
 * again to find the line a faulty row came from.
 */
#include "analysis/simulation_input.h"

#include <array>
#include <sstream>
#include <string_view>

#include "analysis/measured_curve.h"
#include "core/parse_real.h"
#include "model/model_input.h"

namespace tscsim {

namespace {

constexpr double ZeroCelsius = 273.15;  // K

// The text of a line before any "#".
std::string_view WithoutComment(std::string_view line) {
  // Without a "#" find gives npos, and substr then keeps the whole line.
  return line.substr(0, line.find('#'));
}

// A run of separators counts as one, so "a,,b" gives two columns and an omitted value shifts the
// later ones left. Taking '\r' as a separator lets lines ending in CR LF read the same.
std::vector<std::string> SplitColumns(std::string_view line) {
  std::vector<std::string> columns;
  std::string column;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r') {
      if (!column.empty()) columns.push_back(column);
      column.clear();
    } else {
      column += c;
    }
  }
  if (!column.empty()) columns.push_back(column);
  return columns;
}

// The views point into text, which must outlive them. Empty lines are kept so that index + 1 is
// the line number, but a final newline adds none: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The line numbers (from 1) of the lines that hold something besides blanks
// and comments.
std::vector<std::size_t> ContentLines(std::string_view text) {
  std::vector<std::size_t> numbers;
  const std::vector<std::string_view> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!SplitColumns(WithoutComment(lines[i])).empty()) numbers.push_back(i + 1);
  }
  return numbers;
}

EDataFault RecordFault(ERecordFault fault) {
  switch (fault) {
    case ERecordFault::TimeNotFinite:
      return EDataFault::RecordTimeNotFinite;
    case ERecordFault::TemperatureNotPositive:
      return EDataFault::RecordTemperatureNotPositive;
    case ERecordFault::TimeNotRising:
      return EDataFault::RecordTimeNotRising;
    case ERecordFault::TemperatureNotRising:
      return EDataFault::RecordTemperatureNotRising;
  }
  return EDataFault::Other;
}

TTrapLevel ReadLevelLine(const std::vector<std::string>& columns) {
  TTrapLevel level;
  level.Kinetics = KineticsRequired(columns[0]);
  const bool parameter =
      level.Kinetics == TKinetics::General || level.Kinetics == TKinetics::Mixed ||
      level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential;
  // OTOR: the retrapping ratio R, and the filling F unless it is 1.
  if (level.Kinetics == TKinetics::Otor) {
    if (columns.size() != 5 && columns.size() != 6) {
      throw EModelInput("otor kinetics need 5 or 6 columns, not " + std::to_string(columns.size()));
    }
  } else {
    // The count includes the name: four columns are name, energy, frequency and density, and the
    // fifth is the parameter.
    const std::size_t expected = parameter ? 5 : 4;
    if (columns.size() != expected) {
      throw EModelInput(columns[0] + " kinetics need " + std::to_string(expected) +
                        " columns, not " + std::to_string(columns.size()));
    }
  }
  // Five places suffice because the checks above let at most six columns through, the first being
  // the name. They must stay ahead of this loop.
  std::array<double, 5> numbers{};
  for (std::size_t i = 1; i < columns.size(); ++i) {
    // A parse failure is rethrown as EModelInput, the type ReadLevelsTable catches to add the line
    // number. The name is column 1, so a bad energy is reported as column 2.
    try {
      numbers[i - 1] = ParseReal(columns[i], '.');
    } catch (const Exception&) {
      throw EModelInput("column " + std::to_string(i + 1) + " is not a number: " + columns[i]);
    }
  }
  level.Energy = numbers[0];
  level.Frequency = numbers[1];
  level.Density = numbers[2];
  // The fourth number means something different for each kinetics, so only the matching field is
  // set and the others keep their defaults.
  if (level.Kinetics == TKinetics::General) level.Order = numbers[3];
  if (level.Kinetics == TKinetics::Mixed) level.Mixing = numbers[3];
  if (level.Kinetics == TKinetics::Gaussian || level.Kinetics == TKinetics::Exponential) {
    level.Sigma = numbers[3];
  }
  if (level.Kinetics == TKinetics::Otor) {
    level.Retrapping = numbers[3];
    level.Filling = columns.size() == 6 ? numbers[4] : 1;
  }
  CheckTrapLevel(level);
  return level;
}

}  // namespace

TKinetics KineticsRequired(std::string_view name) {
  if (const std::optional<TKinetics> kinetics = KineticsNamed(name)) return *kinetics;
  throw EModelInput("unknown kinetics " + std::string(name) + " (" + KineticsNameList() + ")");
}

std::vector<TTrapLevel> ReadLevelsTable(const std::string& text) {
  std::vector<TTrapLevel> levels;
  const std::vector<std::string_view> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> columns = SplitColumns(WithoutComment(lines[i]));
    if (columns.empty()) continue;
    try {
      levels.push_back(ReadLevelLine(columns));
    } catch (const EModelInput& fault) {
      throw EDataError("line " + std::to_string(i + 1) + ": " + fault.what());
    }
  }
  // Text holding only blanks and comments ends here too.
  if (levels.empty()) throw EDataError("no trap levels");
  return levels;
}

THeating ReadHeatingRecord(const std::string& text, bool celsius) {
  std::vector<double> times, temperatures;
  TReadOptions options;
  options.HeatingRecord = true;
  for (const TCurvePoint& row : ReadMeasuredCurve(text, options).Points) {
    // In a heating record the reader's two columns are time and temperature, so the time arrives
    // in the field Temperature and the temperature in Current. A Celsius reading of 20 becomes
    // 293.15 K.
    times.push_back(row.Temperature);
    temperatures.push_back(celsius ? row.Current + ZeroCelsius : row.Current);
  }
  THeating heating = RecordedHeating(times, temperatures);
  try {
    CheckHeating(heating);
  } catch (const EHeatingRecordError& fault) {
    // The rows are the lines with content, after a header line if there is one.
    const std::vector<std::size_t> lines = ContentLines(text);
    const std::size_t header = lines.size() > times.size() ? 1 : 0;
    const std::size_t row = fault.Row + header;
    throw EDataError(row < lines.size() ? lines[row] : 0, RecordFault(fault.Kind), {}, fault.Fault);
  } catch (const EModelInput& fault) {
    // Only too few rows: everything else is refused row by row.
    throw EDataError(0, EDataFault::RecordTooShort, {}, fault.what());
  }
  return heating;
}

}  // namespace tscsim

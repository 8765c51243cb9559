#include "analysis/measured_curve.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "core/parse_real.h"

namespace tscsim {

namespace {

bool IsFieldSeparator(char c, char decimalSeparator) {
  if (c == ',' && decimalSeparator == ',') return false;
  return c == ' ' || c == '\t' || c == ';' || c == ',' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string> SplitFields(const std::string& line, char decimalSeparator) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : line) {
    if (IsFieldSeparator(c, decimalSeparator)) {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

[[noreturn]] void Fail(std::size_t lineNumber, const std::string& what) {
  throw EDataError("line " + std::to_string(lineNumber) + ": " + what);
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

std::vector<TCurvePoint> ReadMeasuredCurve(const std::string& text, char decimalSeparator) {
  std::vector<TCurvePoint> points;
  bool headerAllowed = true;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const auto comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    const std::vector<std::string> fields = SplitFields(line, decimalSeparator);
    if (fields.empty()) continue;

    double values[2] = {0, 0};
    bool numbers = fields.size() == 2;
    if (numbers) {
      for (int i = 0; i < 2; ++i) {
        try {
          values[i] = ParseReal(fields[i], decimalSeparator);
        } catch (const EConvertError&) {
          if (headerAllowed) {
            numbers = false;
            break;
          }
          Fail(lineNumber, "\"" + fields[i] + "\" is not a number");
        } catch (const EMathError&) {
          Fail(lineNumber, "\"" + fields[i] + "\" is beyond the range of numbers");
        }
      }
    }
    const bool firstLine = headerAllowed;
    headerAllowed = false;
    if (!numbers && firstLine) {
      // A header of column names, or a first line that is simply wrong: only
      // a line whose fields are not all numbers counts as a header.
      bool allNumbers = true;
      for (const std::string& field : fields) {
        try {
          ParseReal(field, decimalSeparator);
        } catch (const Exception&) {
          allNumbers = false;
        }
      }
      if (!allNumbers) continue;
    }
    if (fields.size() != 2) {
      Fail(lineNumber, "expected two columns (temperature in K and current in A), found " +
                           std::to_string(fields.size()));
    }
    const double temperature = values[0], current = values[1];
    if (!(temperature > 0) || !std::isfinite(temperature)) {
      Fail(lineNumber, "the temperature must be above 0 K");
    }
    if (!std::isfinite(current)) Fail(lineNumber, "the current must be a finite number");
    if (!points.empty() && !(temperature > points.back().Temperature)) {
      Fail(lineNumber, "the temperature " + Number(temperature) +
                           " K does not rise above the one before, " +
                           Number(points.back().Temperature) + " K");
    }
    points.push_back({temperature, current});
  }
  if (points.empty()) throw EDataError("the file holds no data lines");
  return points;
}

}  // namespace tscsim

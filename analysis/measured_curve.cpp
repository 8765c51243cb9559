#include "analysis/measured_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "core/parse_real.h"

namespace tscsim {

namespace {

constexpr double CelsiusZero = 273.15;  // K
constexpr int BackwardLinesDropped = 3;
constexpr double BackwardStepsAllowed = 3;
constexpr std::size_t LinesNamed = 8;  // per warning, the rest counted

bool IsFieldSeparator(char c, char decimalSeparator) {
  if (c == ',' && decimalSeparator == ',') return false;
  return c == ' ' || c == '\t' || c == ';' || c == ',' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> SplitFields(std::string_view line, char decimalSeparator) {
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || IsFieldSeparator(line[i], decimalSeparator)) {
      if (i > begin) fields.push_back(line.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return fields;
}

[[noreturn]] void Fail(std::size_t lineNumber, EDataFault fault, const std::string& what,
                       std::vector<std::string> values = {}) {
  throw EDataError(lineNumber, fault, std::move(values), what);
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// "nan", "NaN", "-nan(ind)": the way programs write a missing value.
bool IsNaNText(std::string_view field) {
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
  if (field.size() < 3) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  if (!(lower(field[0]) == 'n' && lower(field[1]) == 'a' && lower(field[2]) == 'n')) return false;
  field.remove_prefix(3);
  return field.empty() || (field.front() == '(' && field.back() == ')');
}

// Line numbers of one kind of repair, the first few kept for the warning.
struct TLineList {
  std::vector<std::size_t> Named;
  std::size_t Count = 0;
  void Add(std::size_t line) {
    if (Named.size() < LinesNamed && (Named.empty() || Named.back() != line)) {
      Named.push_back(line);
    }
    ++Count;
  }
  std::string Text() const {
    std::string text = Named.size() == 1 && Count == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < Named.size(); ++i) {
      text += (i ? ", " : "") + std::to_string(Named[i]);
    }
    if (Count > Named.size()) text += " and " + std::to_string(Count - Named.size()) + " more";
    return text;
  }
};

void CheckOptions(const TReadOptions& options) {
  const auto column = [](int c) { return c >= 1 && c <= 1000; };
  if (!column(options.TemperatureColumn) || !column(options.CurrentColumn) ||
      (options.SigmaColumn != 0 && !column(options.SigmaColumn))) {
    throw EDataError("columns are numbered from 1 to 1000");
  }
  if (options.TemperatureColumn == options.CurrentColumn ||
      options.SigmaColumn == options.TemperatureColumn ||
      options.SigmaColumn == options.CurrentColumn) {
    throw EDataError("the temperature, current and sigma columns must differ");
  }
  if (!(options.CurrentScale > 0) || !std::isfinite(options.CurrentScale)) {
    throw EDataError("the current scale must be a finite number above 0");
  }
}

}  // namespace

TMeasuredCurve ReadMeasuredCurve(const std::string& text, const TReadOptions& options) {
  CheckOptions(options);
  if (text.size() > MaxDataBytes) {
    throw EDataError(0, EDataFault::TooLarge,
                     {std::to_string(text.size()), std::to_string(MaxDataBytes >> 20)},
                     "the file has " + std::to_string(text.size()) + " bytes; a curve may have " +
                         std::to_string(MaxDataBytes >> 20) + " MiB at most");
  }
  const std::size_t used = static_cast<std::size_t>(
      std::max({options.TemperatureColumn, options.CurrentColumn, options.SigmaColumn}));
  const bool withSigma = options.SigmaColumn != 0;
  const char separator = options.DecimalSeparator;

  TMeasuredCurve curve;
  TLineList nanLines, repeatedLines, backwardLines;
  std::size_t repeats = 0;  // how many lines the last point averages, minus one
  int backwardRun = 0;      // lines dropped since the last kept one
  double lastStep = 0;      // K, the last rising step
  std::size_t lastKeptLine = 0;
  bool headerAllowed = true;
  std::size_t lineNumber = 0;
  const std::string_view all(text);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const auto comment = line.find('#'); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    const std::vector<std::string_view> fields = SplitFields(line, separator);
    if (fields.empty()) continue;

    const bool firstLine = headerAllowed;
    headerAllowed = false;
    if (firstLine) {
      // A header of column names: a first line whose fields are not all numbers.
      const bool allNumbers = std::all_of(fields.begin(), fields.end(), [&](std::string_view f) {
        try {
          ParseReal(std::string(f), separator);
          return true;
        } catch (const EConvertError&) {
          return IsNaNText(f);
        } catch (const Exception&) {
          return true;  // a number, if beyond the range
        }
      });
      if (!allNumbers) continue;
    }
    const std::size_t needed = options.ExactColumns ? used : 0;
    if ((needed && fields.size() != needed) || fields.size() < used) {
      Fail(lineNumber, EDataFault::ColumnCount,
           "expected " + std::to_string(used) + " columns (temperature in K" +
               std::string(options.TemperatureUnit == ETemperatureUnit::Celsius ? " or °C" : "") +
               ", current" + (withSigma ? ", its standard deviation" : "") + "), found " +
               std::to_string(fields.size()) +
               (options.ExactColumns ? "; --columns chooses columns" : ""),
           {std::to_string(used), std::to_string(fields.size())});
    }
    const auto field = [&](int column) { return fields[static_cast<std::size_t>(column - 1)]; };
    if (!options.HeatingRecord &&
        (IsNaNText(field(options.TemperatureColumn)) || IsNaNText(field(options.CurrentColumn)) ||
         (withSigma && IsNaNText(field(options.SigmaColumn))))) {
      nanLines.Add(lineNumber);
      continue;
    }
    const auto read = [&](int column) {
      const std::string f(field(column));
      try {
        return ParseReal(f, separator);
      } catch (const EConvertError&) {
        Fail(lineNumber, EDataFault::NotANumber, "\"" + f + "\" is not a number", {f});
      } catch (const EMathError&) {
        Fail(lineNumber, EDataFault::BeyondRange, "\"" + f + "\" is beyond the range of numbers",
             {f});
      }
    };
    double temperature = read(options.TemperatureColumn);
    const double raw = temperature;
    if (options.TemperatureUnit == ETemperatureUnit::Celsius) temperature += CelsiusZero;
    const double current = read(options.CurrentColumn) * options.CurrentScale;
    const double sigma = withSigma ? read(options.SigmaColumn) * options.CurrentScale : 0;
    if (options.HeatingRecord) {
      if (curve.Points.size() >= MaxDataPoints) {
        Fail(lineNumber, EDataFault::TooManyPoints,
             "more than " + std::to_string(MaxDataPoints) + " rows",
             {std::to_string(MaxDataPoints)});
      }
      curve.Points.push_back({temperature, current});
      continue;
    }
    if (!(temperature > 0) || !std::isfinite(temperature)) {
      const bool celsius = options.TemperatureUnit == ETemperatureUnit::Celsius;
      const bool mayBeCelsius = raw > -273.15 && raw <= 0;
      Fail(lineNumber,
           celsius ? EDataFault::TemperatureBelowZero : EDataFault::TemperatureNotPositive,
           celsius ? "the temperature must be above -273.15 °C"
                   : "the temperature must be above 0 K" +
                         std::string(mayBeCelsius ? " (--temperature-unit C reads °C)" : ""),
           {!celsius && mayBeCelsius ? "C" : ""});
    }
    if (!std::isfinite(current)) {
      Fail(lineNumber, EDataFault::CurrentNotFinite, "the current must be a finite number");
    }
    if (withSigma && !(sigma > 0 && std::isfinite(sigma))) {
      Fail(lineNumber, EDataFault::SigmaNotPositive, "the standard deviation must be above 0");
    }

    if (!curve.Points.empty()) {
      TCurvePoint& last = curve.Points.back();
      if (temperature == last.Temperature) {
        // Averaged with the point before: a running mean, sigma of the mean,
        // in forms that neither overflow nor underflow on the way.
        ++repeats;
        const double n = static_cast<double>(repeats + 1);
        last.Current = last.Current * ((n - 1) / n) + current / n;
        if (withSigma) {
          double& s = curve.Sigmas.back();
          s = std::hypot(s * ((n - 1) / n), sigma / n);
          if (!(s > 0) || !std::isfinite(s)) {
            Fail(lineNumber, EDataFault::AveragedSigma,
                 "the standard deviation of the averaged lines is out of range");
          }
        }
        if (repeats == 1) repeatedLines.Add(lastKeptLine);
        repeatedLines.Add(lineNumber);
        continue;
      }
      if (temperature < last.Temperature) {
        if (lastStep > 0 && backwardRun < BackwardLinesDropped &&
            last.Temperature - temperature <= BackwardStepsAllowed * lastStep) {
          ++backwardRun;
          backwardLines.Add(lineNumber);
          continue;
        }
        Fail(lineNumber, EDataFault::NotRising,
             "the temperature " + Number(temperature) + " K does not rise above the one before, " +
                 Number(last.Temperature) + " K",
             {Number(temperature), Number(last.Temperature)});
      }
      lastStep = temperature - last.Temperature;
    }
    if (curve.Points.size() >= MaxDataPoints) {
      Fail(
          lineNumber, EDataFault::TooManyPoints,
          "more than " + std::to_string(MaxDataPoints) + " points; bin the curve before fitting it",
          {std::to_string(MaxDataPoints)});
    }
    repeats = 0;
    backwardRun = 0;
    lastKeptLine = lineNumber;
    curve.Points.push_back({temperature, current});
    if (withSigma) curve.Sigmas.push_back(sigma);
  }
  if (curve.Points.empty())
    throw EDataError(0, EDataFault::NoData, {}, "the file holds no data lines");
  const auto repaired = [&](const TLineList& lines, EDataRepair kind, const char* what) {
    if (!lines.Count) return;
    curve.Warnings.push_back(lines.Text() + what);
    curve.Repairs.push_back({kind, lines.Named, lines.Count - lines.Named.size()});
  };
  repaired(repeatedLines, EDataRepair::Averaged,
           ": repeated temperatures, their currents averaged");
  repaired(backwardLines, EDataRepair::SteppedBack, ": a short step back in temperature, dropped");
  repaired(nanLines, EDataRepair::NaNSkipped, ": NaN, skipped");
  return curve;
}

std::vector<TCurvePoint> ReadMeasuredCurve(const std::string& text, char decimalSeparator) {
  TReadOptions options;
  options.DecimalSeparator = decimalSeparator;
  return ReadMeasuredCurve(text, options).Points;
}

}  // namespace tscsim

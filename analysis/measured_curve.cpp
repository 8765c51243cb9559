#include "analysis/measured_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string_view>

#include "core/parse_real.h"

namespace tscsim {

namespace {

constexpr double CelsiusZero = 273.15;  // K
constexpr int BackwardLinesDropped = 3;
constexpr double BackwardStepsAllowed = 3;
constexpr std::size_t LinesNamed = 8;   // per warning, the rest counted
constexpr std::size_t JitterRows = 20;  // the fewest that tell a temperature's jitter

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
                       std::vector<std::string> values = {},
                       EDataAdvice advice = EDataAdvice::None) {
  EDataError error(lineNumber, fault, std::move(values), what);
  error.Advice = advice;
  throw error;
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

namespace {

// One data line as read: in K and A, before the order of the lines is looked at.
struct TRow {
  double Temperature = 0, Current = 0, Sigma = 0;
  std::size_t Line = 0;
};

// Whether a line that splits into the wrong number of columns would split into
// the right ones with commas read as decimal commas:
//   "300,5;1,2e-12" read with '.' -> true (two numbers with ',').
bool ReadsWithDecimalCommas(std::string_view line, std::size_t used, bool exact) {
  if (line.find(',') == std::string_view::npos || line.find('.') != std::string_view::npos) {
    return false;
  }
  const std::vector<std::string_view> fields = SplitFields(line, ',');
  if (fields.size() < used || (exact && fields.size() != used)) return false;
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) {
    try {
      ParseReal(std::string(f), ',');
      return true;
    } catch (const Exception&) {
      return false;
    }
  });
}

// The rows of the data lines, each checked; NaN rows skipped into nanLines.
std::vector<TRow> ReadRows(const std::string& text, const TReadOptions& options,
                           TLineList& nanLines) {
  const std::size_t used = static_cast<std::size_t>(
      std::max({options.TemperatureColumn, options.CurrentColumn, options.SigmaColumn}));
  const bool withSigma = options.SigmaColumn != 0;
  const char separator = options.DecimalSeparator;
  std::vector<TRow> rows;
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
      const bool commas =
          separator == '.' && ReadsWithDecimalCommas(line, used, options.ExactColumns);
      Fail(lineNumber, EDataFault::ColumnCount,
           "expected " + std::to_string(used) + " columns (temperature in K" +
               std::string(options.TemperatureUnit == ETemperatureUnit::Celsius ? " or °C" : "") +
               ", current" + (withSigma ? ", its standard deviation" : "") + "), found " +
               std::to_string(fields.size()),
           {std::to_string(used), std::to_string(fields.size()), commas ? "," : ""},
           commas                 ? EDataAdvice::DecimalComma
           : options.ExactColumns ? EDataAdvice::Columns
                                  : EDataAdvice::None);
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
    // The unit is converted before any check: 0 °C and below are temperatures.
    double temperature = read(options.TemperatureColumn);
    const double raw = temperature;
    if (options.TemperatureUnit == ETemperatureUnit::Celsius) temperature += CelsiusZero;
    const double current = read(options.CurrentColumn) * options.CurrentScale;
    const double sigma = withSigma ? read(options.SigmaColumn) * options.CurrentScale : 0;
    if (rows.size() >= MaxDataPoints) {
      Fail(lineNumber, EDataFault::TooManyPoints,
           "more than " + std::to_string(MaxDataPoints) +
               (options.HeatingRecord ? " rows" : " points; bin the curve before fitting it"),
           {std::to_string(MaxDataPoints)});
    }
    if (options.HeatingRecord) {
      rows.push_back({temperature, current, 0, lineNumber});
      continue;
    }
    if (!(temperature > 0) || !std::isfinite(temperature)) {
      const bool celsius = options.TemperatureUnit == ETemperatureUnit::Celsius;
      const bool mayBeCelsius = raw > -273.15 && raw <= 0;
      Fail(lineNumber,
           celsius ? EDataFault::TemperatureBelowZero : EDataFault::TemperatureNotPositive,
           celsius ? "the temperature must be above -273.15 °C"
                   : "the temperature must be above 0 K",
           {!celsius && mayBeCelsius ? "C" : ""},
           !celsius && mayBeCelsius ? EDataAdvice::Celsius : EDataAdvice::None);
    }
    if (temperature > MaxDataTemperature) {
      Fail(lineNumber, EDataFault::TemperatureTooHigh,
           "the temperature must be at most 5000 K: no sample stays solid above it");
    }
    if (!std::isfinite(current)) {
      Fail(lineNumber, EDataFault::CurrentNotFinite, "the current must be a finite number");
    }
    if (std::fabs(current) > MaxDataCurrent || sigma > MaxDataCurrent) {
      Fail(lineNumber, EDataFault::CurrentTooLarge,
           "the current must be at most 1e30 in size: beyond what any instrument records");
    }
    if (withSigma && !(sigma > 0 && std::isfinite(sigma))) {
      Fail(lineNumber, EDataFault::SigmaNotPositive, "the standard deviation must be above 0");
    }
    rows.push_back({temperature, current, sigma, lineNumber});
  }
  return rows;
}

// The rows as points with strictly rising temperatures: equal temperatures
// averaged, up to three lines that step back by no more than three of the
// last rising steps dropped; any other step back throws NotRising.
struct TAssembled {
  std::vector<TCurvePoint> Points;
  std::vector<double> Sigmas;
  TLineList Repeated, Backward;
};

TAssembled Assemble(const std::vector<TRow>& rows, bool withSigma) {
  TAssembled out;
  std::size_t repeats = 0;  // how many lines the last point averages, minus one
  int backwardRun = 0;      // lines dropped since the last kept one
  double lastStep = 0;      // K, the last rising step
  std::size_t lastKeptLine = 0;
  for (const TRow& row : rows) {
    if (!out.Points.empty()) {
      TCurvePoint& last = out.Points.back();
      if (row.Temperature == last.Temperature) {
        // Averaged with the point before: a running mean, sigma of the mean,
        // in forms that neither overflow nor underflow on the way.
        ++repeats;
        const double n = static_cast<double>(repeats + 1);
        last.Current = last.Current * ((n - 1) / n) + row.Current / n;
        if (withSigma) {
          double& s = out.Sigmas.back();
          s = std::hypot(s * ((n - 1) / n), row.Sigma / n);
          if (!(s > 0) || !std::isfinite(s)) {
            Fail(row.Line, EDataFault::AveragedSigma,
                 "the standard deviation of the averaged lines is out of range");
          }
        }
        if (repeats == 1) out.Repeated.Add(lastKeptLine);
        out.Repeated.Add(row.Line);
        continue;
      }
      if (row.Temperature < last.Temperature) {
        if (lastStep > 0 && backwardRun < BackwardLinesDropped &&
            last.Temperature - row.Temperature <= BackwardStepsAllowed * lastStep) {
          ++backwardRun;
          out.Backward.Add(row.Line);
          continue;
        }
        Fail(row.Line, EDataFault::NotRising,
             "the temperature " + Number(row.Temperature) +
                 " K does not rise above the one before, " + Number(last.Temperature) + " K",
             {Number(row.Temperature), Number(last.Temperature)});
      }
      lastStep = row.Temperature - last.Temperature;
    }
    repeats = 0;
    backwardRun = 0;
    lastKeptLine = row.Line;
    out.Points.push_back({row.Temperature, row.Current});
    if (withSigma) out.Sigmas.push_back(row.Sigma);
  }
  return out;
}

// The jitter of a logged temperature about its smooth ramp, from the second
// differences (6 sigma^2 for white noise on any smooth ramp), robustly: the
// median of their size, or where most are 0 (a rounded log) their mean; 0
// (no jitter known) on fewer than JitterRows rows.
double TemperatureJitter(const std::vector<TRow>& rows) {
  std::vector<double> second;
  if (rows.size() < JitterRows) return 0;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    second.push_back(
        std::fabs(rows[i + 1].Temperature - 2 * rows[i].Temperature + rows[i - 1].Temperature));
  }
  if (second.empty()) return 0;
  double mean = 0;
  for (const double d : second) mean += d / static_cast<double>(second.size());
  std::nth_element(second.begin(), second.begin() + second.size() / 2, second.end());
  const double median = second[second.size() / 2];
  return median > 0 ? 1.4826 * median / std::sqrt(6.0)
                    : std::sqrt(std::numbers::pi / 2) * mean / std::sqrt(6.0);
}

// How far below the highest temperature before it a row lies, at most (K),
// and the lines that lie below it.
double LargestStepBack(const std::vector<TRow>& rows, TLineList& lines) {
  double highest = -std::numeric_limits<double>::infinity(), largest = 0;
  for (const TRow& row : rows) {
    if (row.Temperature < highest) {
      largest = std::max(largest, highest - row.Temperature);
      lines.Add(row.Line);
    }
    highest = std::max(highest, row.Temperature);
  }
  return largest;
}

// Whether the temperatures fall through the file: from first to last, and in
// more steps than they rise, over four rows at least (fewer say too little of
// a direction to turn a file round).
bool Descending(const std::vector<TRow>& rows) {
  if (rows.size() < 4 || !(rows.back().Temperature < rows.front().Temperature)) return false;
  std::size_t falling = 0, rising = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].Temperature < rows[i - 1].Temperature) ++falling;
    if (rows[i].Temperature > rows[i - 1].Temperature) ++rising;
  }
  return falling > rising;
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
  const bool withSigma = options.SigmaColumn != 0;
  TMeasuredCurve curve;
  TLineList nanLines;
  std::vector<TRow> rows = ReadRows(text, options, nanLines);
  if (options.HeatingRecord) {
    if (rows.empty()) throw EDataError(0, EDataFault::NoData, {}, "the file holds no data lines");
    for (const TRow& row : rows) curve.Points.push_back({row.Temperature, row.Current});
    return curve;
  }
  if (rows.empty()) throw EDataError(0, EDataFault::NoData, {}, "the file holds no data lines");

  // A run recorded while cooling, or written from its end: read from its
  // last line to its first.
  const bool reversed = Descending(rows);
  if (reversed) std::reverse(rows.begin(), rows.end());
  // A temperature logged with jitter as large as its steps goes back and
  // forth: within its own noise (six times it) the rows are sorted, none
  // dropped. Otherwise a short glitch back is dropped, and more refused.
  TLineList sortedLines;
  const double jitter = TemperatureJitter(rows);
  if (jitter > 0) {
    TLineList lines;
    const double back = LargestStepBack(rows, lines);
    if (back > 0 && back <= 6 * jitter) {
      sortedLines = lines;
      std::stable_sort(rows.begin(), rows.end(),
                       [](const TRow& a, const TRow& b) { return a.Temperature < b.Temperature; });
    }
  }
  TAssembled assembled = Assemble(rows, withSigma);
  curve.Points = std::move(assembled.Points);
  curve.Sigmas = std::move(assembled.Sigmas);

  const auto repaired = [&](const TLineList& lines, EDataRepair kind, double jitter = 0) {
    if (!lines.Count) return;
    curve.Repairs.push_back({kind, lines.Named, lines.Count - lines.Named.size(), jitter});
  };
  if (reversed) curve.Repairs.push_back({EDataRepair::Reversed, {}, 0});
  repaired(sortedLines, EDataRepair::Sorted, jitter);
  repaired(assembled.Repeated, EDataRepair::Averaged);
  repaired(assembled.Backward, EDataRepair::SteppedBack);
  repaired(nanLines, EDataRepair::NaNSkipped);
  return curve;
}

std::vector<TCurvePoint> ReadMeasuredCurve(const std::string& text, char decimalSeparator) {
  TReadOptions options;
  options.DecimalSeparator = decimalSeparator;
  return ReadMeasuredCurve(text, options).Points;
}

}  // namespace tscsim

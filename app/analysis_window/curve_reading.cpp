#include "app/analysis_window/curve_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "analysis/measured_curve.h"
#include "app/analysis_window/window_messages.h"
#include "analysis/simulation_input.h"
#include "core/parse_real.h"

namespace tscsim {

namespace {

bool IsBlank(char c, char decimalSeparator) {
  if (c == ',' && decimalSeparator == ',') return false;
  return c == ' ' || c == '\t' || c == ';' || c == ',' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string> Fields(const std::string& line, char decimalSeparator) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : line) {
    if (IsBlank(c, decimalSeparator)) {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

std::string Written(double value, char decimalSeparator) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  std::string s = text;
  for (char& c : s) {
    if (c == '.' || c == ',') c = decimalSeparator;
  }
  return s;
}

// A number field converted to K or A; a field that is no number is left as
// it is for the reader to name (a header, or the error of its line).
std::string Converted(const std::string& field, char decimalSeparator, double scale,
                      double offset) {
  if (scale == 1 && offset == 0) return field;
  try {
    return Written(ParseReal(field, decimalSeparator) * scale + offset, decimalSeparator);
  } catch (const Exception&) {
    return field;
  }
}

}  // namespace

std::vector<TCurvePoint> ReadCurveText(const std::string& text, const TCurveSource& source) {
  const char d = source.DecimalSeparator;
  const bool twoColumns = source.TemperatureColumn == 1 && source.CurrentColumn == 2;
  if (twoColumns && !source.Celsius && source.CurrentScale == 1) return ReadMeasuredCurve(text, d);

  // The chosen columns as a two-column text with the same lines, so that the
  // reader's messages keep their line numbers.
  std::string two;
  two.reserve(text.size());
  std::size_t start = 0, lineNumber = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const auto comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    const std::vector<std::string> fields = Fields(line, d);
    if (!fields.empty()) {
      const auto t = static_cast<std::size_t>(source.TemperatureColumn - 1);
      const auto i = static_cast<std::size_t>(source.CurrentColumn - 1);
      if (t >= fields.size() || i >= fields.size()) {
        throw EDataError(lineNumber, EDataFault::MissingColumn,
                         {std::to_string(fields.size()), std::to_string(std::max(t, i) + 1)},
                         std::to_string(fields.size()) + " columns, column " +
                             std::to_string(std::max(t, i) + 1) + " is missing");
      }
      two += Converted(fields[t], d, 1, source.Celsius ? CelsiusZero : 0);
      two += '\t';
      two += Converted(fields[i], d, source.CurrentScale, 0);
    }
    two += '\n';
  }
  return ReadMeasuredCurve(two, d);
}

std::string ReadTextFile(const std::string& path, std::size_t maxBytes) {
  // Opened without waiting (a pipe would block) and checked on the open file
  // itself, so that nothing can be swapped in between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    throw EDataError(errno == ENOENT ? "ファイル「" + path + "」がありません"
                                     : "ファイル「" + path + "」を開けません");
  }
  struct TClose {
    int fd;
    ~TClose() { ::close(fd); }
  } closeAtEnd{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    throw EDataError("「" + path + "」は通常のファイルではありません");
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    throw EDataError("ファイル「" + path + "」は大きすぎます（" + std::to_string(maxBytes >> 20) +
                     " MB まで）");
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EDataError("ファイル「" + path + "」を読めません");
    if (got == 0) break;
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
      throw EDataError("ファイル「" + path + "」は大きすぎます");
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::vector<std::string> PreviewLines(const std::string& path, int maxLines) {
  const std::string text = ReadTextFile(path, MeasuredFileMaxBytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && static_cast<int>(lines.size()) < maxLines) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, std::min<std::size_t>(end - start, 200));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<TCurvePoint> ReadCurveFile(const TCurveSource& source) {
  const std::string text = ReadTextFile(source.Path, MeasuredFileMaxBytes);
  try {
    return ReadCurveText(text, source);
  } catch (const EDataError& error) {
    throw EDataError("測定曲線「" + source.Path + "」を読めません: " + DataErrorText(error));
  }
}

THeatingSetup WithRecordRead(THeatingSetup heating) {
  heating.RecordTimes.clear();
  heating.RecordTemperatures.clear();
  if (heating.Kind != "record") return heating;
  const std::string text = ReadTextFile(heating.RecordPath, MeasuredFileMaxBytes);
  try {
    THeating record = ReadHeatingRecord(text, heating.RecordCelsius);
    heating.RecordTimes = std::move(record.Times);
    heating.RecordTemperatures = std::move(record.Temperatures);
  } catch (const EDataError& error) {
    throw EDataError("昇温記録「" + heating.RecordPath + "」を読めません: " + DataErrorText(error));
  }
  return heating;
}

}  // namespace tscsim

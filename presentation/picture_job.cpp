/*
 * Carries a curve and its overlay between two programs as plain text and back. Each line holds a
 * tag, 'c' for the curve or 'o' for the overlay, then temperature and current; the encoder and
 * decoder must agree on these tags and on the hexadecimal form.
 */
#include "presentation/picture_job.h"

#include <charconv>
#include <sstream>

namespace tscsim {

namespace {

void AppendHex(std::string& out, double value) {
  char buffer[64];
  // The shortest exact form of a double, sign and exponent included, fits well within 64
  // characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
  out.append(buffer, result.ptr);
}

void AppendPoints(std::string& out, char tag, const std::vector<TCurvePoint>& points) {
  for (const TCurvePoint& point : points) {
    out += tag;
    out += ' ';
    AppendHex(out, point.Temperature);
    out += ' ';
    AppendHex(out, point.Current);
    out += '\n';
  }
}

bool ReadHex(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value, std::chars_format::hex);
  // The whole word must be used up: "1.2cp+8" gives 300, "1.2cp+8x" is refused.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string EncodePicturePoints(const std::vector<TCurvePoint>& points,
                                const std::vector<TCurvePoint>& overlay) {
  std::string out;
  AppendPoints(out, 'c', points);
  AppendPoints(out, 'o', overlay);
  return out;
}

bool DecodePicturePoints(const std::string& text, std::vector<TCurvePoint>& points,
                         std::vector<TCurvePoint>& overlay) {
  std::istringstream lines(text);
  std::string tag, temperature, current;
  while (lines >> tag >> temperature >> current) {
    TCurvePoint point;
    // Points are appended as they are read, so those before a bad line remain in the vectors when
    // false is returned.
    if (!ReadHex(temperature, point.Temperature) || !ReadHex(current, point.Current)) return false;
    if (tag == "c") {
      points.push_back(point);
    } else if (tag == "o") {
      overlay.push_back(point);
    } else {
      return false;
    }
  }
  return lines.eof();
}

}  // namespace tscsim

// tscsim-picture: draws the curve that tscsim-cli passes on standard input as
// the window's chart draws it, into the PNG and SVG files named by
//   tscsim-picture --decimal-separator C [--png FILE] [--svg FILE]...
// Messages go to standard error; the exit status is 0 when every file was
// written, 1 otherwise, 64 for a call it does not understand.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/curve_picture.h"
#include "core/errors.h"

int main(int argc, char** argv) {
  using namespace tscsim;
  char separator = '.';
  std::vector<TPictureRequest> requests;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--decimal-separator" && value.size() == 1) {
      separator = value[0];
    } else if (name == "--png") {
      requests.push_back({value, TPictureFormat::Png});
    } else if (name == "--svg") {
      requests.push_back({value, TPictureFormat::Svg});
    } else {
      std::cerr << "tscsim-picture: unknown option " << name << '\n';
      return 64;
    }
  }
  if (argc % 2 == 0) {
    std::cerr << "tscsim-picture: an option without its value\n";
    return 64;
  }
  const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
  std::vector<TCurvePoint> points, overlay;
  if (!DecodePicturePoints(text, points, overlay)) {
    std::cerr << "tscsim-picture: the points on standard input are not readable\n";
    return 64;
  }
  try {
    DrawCurvePictures(points, overlay, separator, requests);
  } catch (const Exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}

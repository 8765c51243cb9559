// A request to draw a curve as the main window's chart draws it: the pictures
// to write and the points, passed from the command line (which links no Qt)
// to the picture program (which does).
#pragma once

#include <string>
#include <vector>

#include "core/curve.h"

namespace tscsim {

enum class TPictureFormat { Png, Svg };

struct TPictureRequest {
  std::string FileName;
  TPictureFormat Format = TPictureFormat::Png;
};

// The size of the window's chart, in pixels.
inline constexpr int PictureWidth = 513;
inline constexpr int PictureHeight = 417;

// The points of a picture as text, one point a line, each number in
// hexadecimal floating-point form so that every double arrives unchanged:
//   {300, 1e-12} in the curve -> "c 1.2cp+8 1.19799812dea11p-40\n"
//   {300, -inf} in the overlay -> "o 1.2cp+8 -inf\n"
std::string EncodePicturePoints(const std::vector<TCurvePoint>& points,
                                const std::vector<TCurvePoint>& overlay);

// Reads what EncodePicturePoints wrote; false for anything else.
bool DecodePicturePoints(const std::string& text, std::vector<TCurvePoint>& points,
                         std::vector<TCurvePoint>& overlay);

}  // namespace tscsim

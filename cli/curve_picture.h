// Pictures of a curve drawn as the main window's chart draws it (the same
// chart class, size, titles and axis labels), without a window on screen.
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

// True when this build can draw pictures (it was built with Qt).
bool CanDrawPictures();

// Draws the points once, with overlay (when not empty) as a second line in
// blue, and saves every requested picture. Starts a Qt
// application for the drawing when none is running, on the offscreen platform
// when no display is set. Throws Exception naming the file that could not be
// written.
void SaveCurvePictures(const std::vector<TCurvePoint>& points,
                       const std::vector<TCurvePoint>& overlay, char decimalSeparator,
                       const std::vector<TPictureRequest>& requests);

// Adds the picture request of an option --png or --svg; false for any other name.
bool AddPictureOption(const std::string& name, const std::string& fileName,
                      std::vector<TPictureRequest>& requests);

}  // namespace tscsim

// Pictures of a curve drawn as the main window's chart draws it (the same
// chart class, size, titles and axis labels), without a window on screen.
#pragma once

#include <string>
#include <vector>

#include "core/curve.h"
#include "presentation/picture_job.h"

namespace tscsim {

// Draws the points once, with overlay (when not empty) as a second line in
// blue, and saves every requested picture. Starts a Qt application for the
// drawing when none is running, on the offscreen platform when no display is
// set. Throws Exception naming the file that could not be written.
void DrawCurvePictures(const std::vector<TCurvePoint>& points,
                       const std::vector<TCurvePoint>& overlay, char decimalSeparator,
                       const std::vector<TPictureRequest>& requests);

}  // namespace tscsim

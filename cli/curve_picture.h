// Pictures of a curve as the window's chart draws it. The command line links
// no Qt: the drawing is done by the picture program tscsim-picture, built with
// the desktop program and started here for each set of pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "core/curve.h"
#include "presentation/picture_job.h"

namespace tscsim {

// True when the picture program was built and is found beside this program
// (or where the build left it).
bool CanDrawPictures();

// Draws the points once, with overlay (when not empty) as a second line in
// blue, and saves every requested picture. Throws Exception with the picture
// program's message (naming the file that could not be written), or saying
// that this build draws no pictures.
void SaveCurvePictures(const std::vector<TCurvePoint>& points,
                       const std::vector<TCurvePoint>& overlay, char decimalSeparator,
                       const std::vector<TPictureRequest>& requests);

// The options that ask for pictures, to be read with the command's others.
inline constexpr std::string_view PictureOptions[] = {"png", "svg"};

// The pictures asked for, in order: --png a --svg b -> {a Png, b Svg}.
std::vector<TPictureRequest> PictureRequests(const TCommandLine& line);

}  // namespace tscsim

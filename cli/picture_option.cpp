#include "cli/curve_picture.h"

namespace tscsim {

std::optional<TPictureFormat> PictureFormatOption(const std::string& name) {
  if (name == "png") return TPictureFormat::Png;
  if (name == "svg") return TPictureFormat::Svg;
  return std::nullopt;
}

}  // namespace tscsim

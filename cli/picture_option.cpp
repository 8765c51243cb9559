#include "cli/curve_picture.h"

namespace tscsim {

bool AddPictureOption(const std::string& name, const std::string& fileName,
                      std::vector<TPictureRequest>& requests) {
  if (name == "png") {
    requests.push_back({fileName, TPictureFormat::Png});
  } else if (name == "svg") {
    requests.push_back({fileName, TPictureFormat::Svg});
  } else {
    return false;
  }
  return true;
}

}  // namespace tscsim

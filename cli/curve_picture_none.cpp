// The picture functions of a build without Qt.
#include "cli/curve_picture.h"
#include "core/errors.h"

namespace tscsim {

bool CanDrawPictures() {
  return false;
}

void SaveCurvePictures(const std::vector<TCurvePoint>&, const std::vector<TCurvePoint>&, char,
                       const std::vector<TPictureRequest>& requests) {
  if (!requests.empty()) throw Exception("this tscsim-cli was built without pictures");
}

}  // namespace tscsim

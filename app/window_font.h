// The font of both windows: a proportional Japanese gothic face at a 12-pixel
// character height, the first of the families that is installed.
#pragma once

#include <QFont>

namespace tscsim {

QFont WindowFont();

}  // namespace tscsim

// The program's icon: a 32 x 32, 16-colour picture of a current curve with
// its peak.
#pragma once

#include <QIcon>

namespace tscsim {

QIcon ApplicationIcon();

}  // namespace tscsim

#include "app/window_font.h"

#include <QStringList>

namespace tscsim {

QFont WindowFont() {
  QFont font;
  // Only proportional gothic faces, so a missing one is never replaced by a
  // Mincho or a fixed-pitch face.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace tscsim

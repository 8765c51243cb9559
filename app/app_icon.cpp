#include "app/app_icon.h"

// The resources live in this static library; register them before first use.
static void InitialiseAppResources() {
  Q_INIT_RESOURCE(app);
}

namespace tscsim {

QIcon ApplicationIcon() {
  InitialiseAppResources();
  return QIcon(QStringLiteral(":/MAINICON"));
}

}  // namespace tscsim

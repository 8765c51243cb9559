// Qt's own texts (file dialogs, context menus of the fields, standard
// buttons) in Japanese, like the rest of the windows, whatever the locale.
#pragma once

namespace tscsim {

// Installs Qt's Japanese translations into the running application once;
// false when they are not installed on this system (Qt's English remains).
bool InstallJapaneseQtTexts();

}  // namespace tscsim

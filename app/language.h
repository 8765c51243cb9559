// The interface's language: Japanese, the texts as written, or English from
// the program's translation. The choice is kept in the user's settings and
// takes effect when the windows are built, that is at the next start.
#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace tscsim {

enum class TLanguage { Japanese, English };

// The program's settings file (per user).
std::unique_ptr<QSettings> ProgramSettings();

// The language kept in the settings; Japanese when none is, or an unknown one.
TLanguage SavedLanguage(const QSettings& settings);
void SaveLanguage(QSettings& settings, TLanguage language);

// Makes the program's texts speak the language from now on (windows built
// later show it): English installs the translation, Japanese removes it.
// False if the translation cannot be read.
bool UseLanguage(TLanguage language);
TLanguage LanguageInUse();

}  // namespace tscsim

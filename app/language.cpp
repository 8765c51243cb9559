/*
 * Keeps the language choice as a short code in an INI file, and switches the running program by
 * installing or removing one translator on the application. The saved choice and the language in
 * use are separate states: SaveLanguage touches only the file, and LanguageInUse looks only at
 * whether the translator pointer is set. A saved choice has no effect until a caller passes it to
 * UseLanguage.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

// The translation's resources live in this library: registered before use.
static void LoadTranslationResources() {
  // The macro declares an external function, so it has to be used outside any namespace.
  Q_INIT_RESOURCE(translations);
}

namespace tscsim {

namespace {

const QString LanguageKey = QStringLiteral("interface/language");

// The one translator of the program's own texts while English is in use.
QTranslator*& InstalledTranslator() {
  static QTranslator* translator = nullptr;
  return translator;
}

}  // namespace

std::unique_ptr<QSettings> ProgramSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("tscsim"), QStringLiteral("tscsim"));
}

TLanguage SavedLanguage(const QSettings& settings) {
  return settings.value(LanguageKey).toString() == QLatin1String("en") ? TLanguage::English
                                                                       : TLanguage::Japanese;
}

void SaveLanguage(QSettings& settings, TLanguage language) {
  settings.setValue(LanguageKey,
                    language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("ja"));
  settings.sync();
}

bool UseLanguage(TLanguage language) {
  QTranslator*& installed = InstalledTranslator();
  if (language == TLanguage::Japanese) {
    if (installed != nullptr) {
      QCoreApplication::removeTranslator(installed);
      delete installed;
      installed = nullptr;
    }
    return true;
  }
  if (installed != nullptr) return true;
  LoadTranslationResources();
  auto translator = std::make_unique<QTranslator>();
  // If either step fails, the unique_ptr frees the translator and the pointer stays null, so
  // LanguageInUse goes on answering Japanese.
  if (!translator->load(QStringLiteral(":/i18n/tscsim_en.qm")) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return false;
  }
  installed = translator.release();
  return true;
}

TLanguage LanguageInUse() {
  return InstalledTranslator() != nullptr ? TLanguage::English : TLanguage::Japanese;
}

}  // namespace tscsim

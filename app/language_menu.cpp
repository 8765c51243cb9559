/*
 * Adds a separator and an exclusive pair of checkable items to a menu, and saves the language of
 * the item that is triggered. The check marks come from the language in use, while a trigger is
 * compared with the saved language, so the two can differ until the next start.
 */
#include "app/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include "app/language.h"
#include "app/message_box.h"

namespace tscsim {

namespace {

struct TLanguageItem {
  TLanguage Language;
  const char* ObjectName;
  QString Text;
  // Said in the language chosen, which the user can read.
  QString NextStart;
};

}  // namespace

void AddLanguageItems(QMenu& menu, QWidget* owner) {
  const TLanguageItem items[] = {
      {TLanguage::Japanese, "LanguageJapanese1", QStringLiteral("日本語"),
       QStringLiteral("次回の起動から日本語で表示します。")},
      {TLanguage::English, "LanguageEnglish1", QStringLiteral("English"),
       QStringLiteral("The program will be shown in English from its next start.")}};
  menu.addSeparator();
  auto* group = new QActionGroup(&menu);
  group->setExclusive(true);
  for (const TLanguageItem& item : items) {
    QAction* action = menu.addAction(item.Text);
    action->setObjectName(QLatin1String(item.ObjectName));
    action->setCheckable(true);
    action->setChecked(LanguageInUse() == item.Language);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, owner,
                     [owner, language = item.Language, text = item.NextStart] {
                       const auto settings = ProgramSettings();
                       // Clicking the item already checked still triggers it, so this keeps a
                       // repeated choice from showing the box again. With Japanese running and
                       // English just saved, choosing Japanese does save and say so.
                       if (SavedLanguage(*settings) == language) return;
                       SaveLanguage(*settings, language);
                       ShowMessageBox(owner, QMessageBox::Information, QStringLiteral("tscsim"),
                                      text);
                     });
  }
}

}  // namespace tscsim

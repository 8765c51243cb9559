#include "app/version_box.h"

#include <QCoreApplication>
#include <QStringList>

#include "app/message_box.h"

namespace tscsim {

namespace {
// Program name and version; the maker; the maker's room; the maker's name;
// the date it was made. The blanks keep the lines in their columns; the
// translation has its own.
const char* const VersionLines[] = {
    QT_TRANSLATE_NOOP("tscsim::VersionBox", "TSC法による熱刺激放出電流特性　Ver.1.0"),
    "",
    QT_TRANSLATE_NOOP("tscsim::VersionBox", " 製作者　 tscsim プロジェクト　開発チーム"),
    "",
    QT_TRANSLATE_NOOP("tscsim::VersionBox", "　　　       tscsim 開発室"),
    "",
    QT_TRANSLATE_NOOP("tscsim::VersionBox", " 　　                    tscsim  開発チーム 一同"),
    "",
    QT_TRANSLATE_NOOP("tscsim::VersionBox", " 製作日　 2001.5.14"),
};
}  // namespace

QString VersionText() {
  QStringList lines;
  for (const char* line : VersionLines) {
    lines << (*line != '\0' ? QCoreApplication::translate("tscsim::VersionBox", line) : QString());
  }
  return lines.join(u'\n');
}

void ShowVersionBox(QWidget* owner) {
  ShowMessageBox(owner, QMessageBox::NoIcon,
                 QCoreApplication::translate("tscsim::VersionBox", "バージョン情報"),
                 VersionText());
}

}  // namespace tscsim

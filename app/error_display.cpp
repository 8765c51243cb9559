/*
 * Derives the error box's title from the program's path, punctuates the message, and hands both to
 * the shared message box.
 */
#include "app/error_display.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/message_box.h"

namespace tscsim {

QString ApplicationTitle(const QString& programPath) {
  QString name = programPath;
  // Without a slash of either kind both searches give -1, so mid(0) keeps the whole name.
  const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  name = name.mid(slash + 1);
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString MessageWithFullStop(const QString& message) {
  // Returning here also keeps back() below from being called on an empty list.
  if (message.isEmpty()) return message;
  // The last whole character, a surrogate pair included.
  const char32_t last = message.toUcs4().back();
  return last > U'.' ? message + u'.' : message;
}

QString ErrorBoxTitle() {
  return ApplicationTitle(QCoreApplication::applicationFilePath());
}

QString ProgramFileName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void ShowErrorBox(QWidget* owner, const char* message) {
  ShowMessageBox(owner, QMessageBox::Critical, ErrorBoxTitle(),
                 MessageWithFullStop(QString::fromUtf8(message)));
}

}  // namespace tscsim

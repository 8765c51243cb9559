/*
 * Runs a QMessageBox from the stack: exec keeps the caller waiting until it closes, and the box is
 * destroyed on return.
 */
#include "app/message_box.h"

namespace tscsim {

void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                    const QString& text, Qt::WindowModality modality) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(owner == nullptr ? Qt::ApplicationModal : modality);
  box.exec();
}

}  // namespace tscsim

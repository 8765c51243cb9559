// The program's message boxes: the text is shown exactly as given, never read
// as markup, so "<b>12</b>&amp;" typed into a field reads "<b>12</b>&amp;".
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tscsim {

// Shows a modal box with one OK button and returns when it is closed. With an
// owner the box blocks that window alone (the history window stays usable);
// without one, or with Qt::ApplicationModal, it blocks every window.
void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                    const QString& text, Qt::WindowModality modality = Qt::WindowModal);

}  // namespace tscsim

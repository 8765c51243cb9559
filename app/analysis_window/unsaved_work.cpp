// Nothing unsaved is lost without a question: the window compares what it
// shows with the analysis file it last saved or opened, and asks before it is
// closed, before the program quits and before another analysis replaces it.
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/analysis_window/analysis_window.h"

namespace tscsim {

void TAnalysisWindow::MarkSaved() {
  try {
    saved_ = CurrentAnalysis();
  } catch (const std::exception&) {
    saved_.reset();  // a state that cannot be written is never the saved one
  }
}

bool TAnalysisWindow::HasUnsavedWork() const {
  try {
    return !saved_ || !(CurrentAnalysis() == *saved_);
  } catch (const std::exception&) {
    return true;  // settings that cannot be written (a rate that is no number) are work too
  }
}

bool TAnalysisWindow::MaySetAside() {
  if (!HasUnsavedWork()) return true;
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  tr("解析は保存されていません。保存しますか。"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("UnsavedAnalysis"));
  box.button(QMessageBox::Save)->setText(tr("保存(&S)"));
  box.button(QMessageBox::Discard)->setText(tr("保存しない(&N)"));
  box.button(QMessageBox::Cancel)->setText(tr("キャンセル"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: {
      const QString name =
          QFileDialog::getSaveFileName(this, tr("解析ファイルを保存"), {}, AnalysisFileFilter());
      if (name.isEmpty()) return false;
      SaveAnalysis(name);
      return !HasUnsavedWork();  // a failed save was shown and keeps the window
    }
    case QMessageBox::Discard:
      // Let go once: the window keeps showing it, but does not ask again.
      MarkSaved();
      return true;
    default:
      return false;
  }
}

void TAnalysisWindow::closeEvent(QCloseEvent* event) {
  if (MaySetAside()) {
    QMainWindow::closeEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace tscsim

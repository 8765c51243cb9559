/*
 * Closes modal boxes that would otherwise block a test. A 5 ms timer looks for the active modal
 * widget, and it keeps firing inside the box's own loop while the command that opened it waits. A
 * new widget gets the next queued answer, or is rejected and counted if none is queued, so answers
 * must be queued before the command.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include "app/form1.h"
#include "app/listing_view.h"

namespace tscsim::test {

TModalAnswerer::TModalAnswerer() {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &TModalAnswerer::Poll);
  timer_.start();
}

TModalAnswerer::~TModalAnswerer() = default;

void TModalAnswerer::Then(std::function<void(QWidget*)> answer) {
  answers_.push_back(std::move(answer));
}

void TModalAnswerer::ThenPressOk() {
  Then([this](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    // On failure this returns from the lambda alone; Poll then closes the widget.
    QVERIFY2(box != nullptr, "a message box was expected");
    TBoxSeen seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.TextFormat = box->textFormat();
    seen.Icon = box->icon();
    seen.ButtonCount = static_cast<int>(box->buttons().size());
    seen.HasOk = box->button(QMessageBox::Ok) != nullptr;
    seen.Parent = box->parentWidget();
    seen.Modality = box->windowModality();
    if (Form1 != nullptr) {
      seen.ListingShown = Form1->findChild<TListingView*>(QStringLiteral("Memo1"))->toPlainText();
    }
    boxes_.push_back(seen);
    box->button(QMessageBox::Ok)->click();
  });
}

void TModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // Skips a widget already being answered, since the timer can fire again inside its answer.
  if (modal == nullptr || modal == current_) return;
  current_ = modal;
  QPointer<QWidget> guard(modal);
  if (answers_.empty()) {
    ++unexpected_;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  } else {
    auto answer = std::move(answers_.front());
    // Removed before it is called, so a poll nested inside the answer takes the next one.
    answers_.pop_front();
    answer(modal);
    // An answer that failed a check leaves the box open: close it, so the
    // test goes on and reports the failure.
    if (guard && guard->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  }
  // The same widget may be shown again later (the file dialogs are kept).
  if (!guard || !guard->isVisible()) current_ = nullptr;
}

}  // namespace tscsim::test

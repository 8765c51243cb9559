// Answers the modal boxes and dialogs that a command opens, in the order they
// appear, from a timer that runs inside their modal loops.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

namespace tscsim::test {

// What a message box looked like when it was answered.
struct TBoxSeen {
  QString Title;
  QString Text;
  Qt::TextFormat TextFormat = Qt::AutoText;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int ButtonCount = 0;
  bool HasOk = false;
  QWidget* Parent = nullptr;
  Qt::WindowModality Modality = Qt::NonModal;
  // The listing box's text while the box was shown.
  QString ListingShown;
};

class TModalAnswerer : public QObject {
 public:
  TModalAnswerer();
  ~TModalAnswerer() override;

  // The next modal widget is handed to answer, which must close it.
  void Then(std::function<void(QWidget*)> answer);
  // The next modal widget is a message box: record it and press OK.
  void ThenPressOk();

  const std::vector<TBoxSeen>& Boxes() const { return boxes_; }
  // Modal widgets that appeared with no answer queued (closed by rejecting).
  int Unexpected() const { return unexpected_; }
  bool AllAnswered() const { return answers_.empty(); }

 private:
  void Poll();

  QTimer timer_;
  std::deque<std::function<void(QWidget*)>> answers_;
  std::vector<TBoxSeen> boxes_;
  int unexpected_ = 0;
  QWidget* current_ = nullptr;
};

}  // namespace tscsim::test

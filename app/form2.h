// The history window: a greeting, a disclaimer, the maker's particulars and
// the program's version history. Closing it only hides it, so it is shown
// again where it was left.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TForm2;
}

namespace tscsim {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

 public slots:
  // "閉じる": hides the window.
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TForm2> ui_;
  bool placed_ = false;
};

// The one history window, created hidden at start (nullptr before).
extern TForm2* Form2;

}  // namespace tscsim

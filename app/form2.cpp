#include "app/form2.h"

#include "app/app_icon.h"
#include "app/enter_clicks_button.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "ui_form2.h"

namespace tscsim {

TForm2* Form2 = nullptr;

namespace {
const QRect DesignedFrame(247, 328, 523, 305);
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TForm2>()) {
  ui_->setupUi(this);
  setFont(WindowFont());
  setWindowIcon(ApplicationIcon());
  // Closing the main window ends the program even while this one is shown.
  setAttribute(Qt::WA_QuitOnClose, false);
  PlaceWindow(*this, DesignedFrame);
  LetEnterClickButtons(*this);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  ui_->Button1->setFocus();
}

TForm2::~TForm2() = default;

void TForm2::Button1Click() {
  close();
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlaceOnFirstShow(*this, DesignedFrame, placed_);
}

}  // namespace tscsim

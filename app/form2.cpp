#include "app/form2.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "app/app_icon.h"
#include "app/enter_clicks_button.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "ui_form2.h"

namespace tscsim {

TForm2* Form2 = nullptr;

namespace {

const QRect DesignedFrame(247, 328, 523, 305);

// The wide blank (U+3000) of the window's face is half as wide as in the
// face the text was laid out for, whose labels of the main window measure
// 4 to 6 pixels less wherever they hold one: "開始温度　Ｔｏ" 70 pixels there,
// 76 here. With a full-width blank of 12 pixels the lines of the maker's
// particulars (up to 39 wide blanks) wrap and push the last lines out of the
// box; at 6 pixels every line stands on one line of the box, as laid out.
constexpr qreal WideBlankAdvance = 6;

void NarrowWideBlanks(QPlainTextEdit& memo) {
  const QString wideBlank(QChar(0x3000));
  QTextCharFormat narrow;
  narrow.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  narrow.setFontLetterSpacing(WideBlankAdvance -
                              QFontMetricsF(memo.font()).horizontalAdvance(wideBlank));
  QTextDocument* text = memo.document();
  for (QTextCursor found = text->find(wideBlank); !found.isNull();
       found = text->find(wideBlank, found)) {
    found.mergeCharFormat(narrow);
  }
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TForm2>()) {
  ui_->setupUi(this);
  setFont(WindowFont());
  setWindowIcon(ApplicationIcon());
  // Closing the main window ends the program even while this one is shown.
  setAttribute(Qt::WA_QuitOnClose, false);
  PlaceWindow(*this, DesignedFrame);
  LetEnterClickButtons(*this);
  NarrowWideBlanks(*ui_->Memo1);
  // The text has no label of its own: it is the window's whole content.
  ui_->Memo1->setAccessibleName(windowTitle());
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

/*
 * Builds a form that asks how measured curves are to be read and hands the answers back as a
 * TCurveSource. The constructor fills the preview from the first file and sets each field from the
 * options passed in; the fields then hold the state, and Options() reads them back when called.
 * Accepting only closes the dialog, so the curves themselves are read by the caller.
 */
#include "app/analysis_window/curve_open_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/curve_reading.h"

namespace tscsim {

namespace {

// A unit offered in the list and the factor that turns a number in that unit into amperes: 5 in nA
// is 5e-9 A.
struct TCurrentUnit {
  const char* Name;
  double Scale;
};
// The constructor finds the entry to preselect by comparing Scale exactly with the option's scale,
// so a changed factor here no longer matches options holding the old one.
const TCurrentUnit CurrentUnits[] = {{"A", 1},     {"mA", 1e-3},  {"µA", 1e-6},
                                     {"nA", 1e-9}, {"pA", 1e-12}, {"fA", 1e-15}};

}  // namespace

TCurveOpenDialog::TCurveOpenDialog(const QStringList& files, const TCurveSource& options,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("測定曲線の読み込み"));
  setObjectName(QStringLiteral("CurveOpenDialog"));
  auto* layout = new QVBoxLayout(this);

  auto* names =
      new QLabel(files.size() == 1 ? QFileInfo(files.front()).fileName()
                                   : tr("%1 個のファイル（同じ設定で読みます）").arg(files.size()),
                 this);
  // A label left to detect its format could take a file name with tags in it for rich text; this
  // shows the name literally.
  names->setTextFormat(Qt::PlainText);
  layout->addWidget(names);

  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName(QStringLiteral("Preview"));
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview_->setMinimumSize(460, 180);
  QString text;
  // A file that cannot be read does not stop the dialog from opening: the message takes the place
  // of the lines in the preview.
  try {
    for (const std::string& line :
         PreviewLines(QFile::encodeName(files.front()).toStdString(), PreviewLineCount)) {
      text += QString::fromUtf8(line) + QLatin1Char('\n');
    }
  } catch (const Exception& error) {
    text = QString::fromUtf8(error.what());
  }
  preview_->setPlainText(text);
  layout->addWidget(BuddyLabel(tr("先頭の行(&P):"), preview_, this));
  layout->addWidget(preview_);

  auto* form = new QFormLayout;
  decimal_ = new QComboBox(this);
  decimal_->setObjectName(QStringLiteral("DecimalSeparator"));
  // The separator travels as the item's data because the visible text is translated; Options()
  // compares the data, not the text.
  decimal_->addItem(tr("ピリオド ( . )"), QStringLiteral("."));
  decimal_->addItem(tr("コンマ ( , )"), QStringLiteral(","));
  decimal_->setCurrentIndex(options.DecimalSeparator == ',' ? 1 : 0);
  form->addRow(BuddyLabel(tr("小数点(&D):"), decimal_, this), decimal_);

  temperatureUnit_ = new QComboBox(this);
  temperatureUnit_->setObjectName(QStringLiteral("TemperatureUnit"));
  // The order matters: index 1 means °C both when the option is set here and when Options() reads
  // it.
  temperatureUnit_->addItems({QStringLiteral("K"), tr("°C")});
  temperatureUnit_->setCurrentIndex(options.Celsius ? 1 : 0);
  form->addRow(BuddyLabel(tr("温度の単位(&T):"), temperatureUnit_, this), temperatureUnit_);

  currentUnit_ = new QComboBox(this);
  currentUnit_->setObjectName(QStringLiteral("CurrentUnit"));
  for (const TCurrentUnit& unit : CurrentUnits) {
    currentUnit_->addItem(QString::fromUtf8(unit.Name), unit.Scale);
    if (unit.Scale == options.CurrentScale)
      currentUnit_->setCurrentIndex(currentUnit_->count() - 1);
  }
  form->addRow(BuddyLabel(tr("電流の単位(&I):"), currentUnit_, this), currentUnit_);

  temperatureColumn_ = new QSpinBox(this);
  temperatureColumn_->setObjectName(QStringLiteral("TemperatureColumn"));
  // Columns count from 1. The range has to be set before the value, since a spin box clamps to its
  // current range: under the default 0 to 99, column 150 would become 99.
  temperatureColumn_->setRange(1, 1000);
  temperatureColumn_->setValue(options.TemperatureColumn);
  form->addRow(BuddyLabel(tr("温度の列(&C):"), temperatureColumn_, this), temperatureColumn_);

  currentColumn_ = new QSpinBox(this);
  currentColumn_->setObjectName(QStringLiteral("CurrentColumn"));
  currentColumn_->setRange(1, 1000);
  currentColumn_->setValue(options.CurrentColumn);
  form->addRow(BuddyLabel(tr("電流の列(&U):"), currentColumn_, this), currentColumn_);
  layout->addLayout(form);

  auto* note =
      new QLabel(tr("列の区切りは空白・タブ・セミコロン・コンマ（小数点がコンマのときを除く）。"
                    "\n先頭の列名の行と # から後の注釈は読み飛ばします。"),
                 this);
  note->setTextFormat(Qt::PlainText);
  layout->addWidget(note);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Setting the texts here keeps the buttons' words with the program's own translation instead of
  // Qt's.
  buttons->button(QDialogButtonBox::Ok)->setText(tr("読み込む"));
  buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("読み込む"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
  buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Builds a fresh source from the fields as they stand. Path is not filled in, because the same
// options serve every chosen file and the caller has to add each file's path.
TCurveSource TCurveOpenDialog::Options() const {
  TCurveSource source;
  source.DecimalSeparator = decimal_->currentData().toString() == QStringLiteral(",") ? ',' : '.';
  source.Celsius = temperatureUnit_->currentIndex() == 1;
  source.CurrentScale = currentUnit_->currentData().toDouble();
  source.TemperatureColumn = temperatureColumn_->value();
  source.CurrentColumn = currentColumn_->value();
  return source;
}

// Gives what the preview shows, which is the failure message when the first file could not be
// read.
QString TCurveOpenDialog::PreviewText() const {
  return preview_->toPlainText();
}

}  // namespace tscsim

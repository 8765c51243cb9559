/*
 * Builds both forms for a test and drives them by object name. The constructor publishes them
 * through the globals Form1 and Form2 before showing the main form, and the destructor withdraws
 * them. The helpers fill fields, trigger actions and count stored lines.
 */
#include "window_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/qt_translations.h"

namespace tscsim::test {

TWindows::TWindows() {
  // As at start-up: Qt's own texts in Japanese.
  InstallJapaneseQtTexts();
  form1_ = std::make_unique<TForm1>();
  form2_ = std::make_unique<TForm2>();
  Form1 = form1_.get();
  Form2 = form2_.get();
  form1_->show();
  // Lets the window settle at its designed place.
  QCoreApplication::processEvents();
}

TWindows::~TWindows() {
  // Cleared before the members are destroyed, so the globals do not point to deleted forms.
  Form2 = nullptr;
  Form1 = nullptr;
}

QProgressBar* TWindows::Bar(int number) {
  return Find<QProgressBar>(number == 1 ? "ProgressBar1" : "ProgressBar2");
}

void TWindows::SetInputTexts(const TInputTexts& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Text 0 goes to Edit1, text 8 to Edit9.
    const std::string name = "Edit" + std::to_string(i + 1);
    Field(name.c_str())->setText(QString::fromStdString(texts[i]));
  }
}

int TWindows::ListingLineCount() {
  const std::string& bytes = form1_->Listing().Bytes();
  std::size_t count = 0;
  // Counts CR LF pairs, so text after the last pair is not counted.
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return static_cast<int>(count);
}

void TWindows::Choose(const char* action) {
  Find<QAction>(action)->trigger();
}

void TWindows::Click(const char* button) {
  Find<QPushButton>(button)->click();
}

TInputTexts DefaultsWith(std::initializer_list<std::pair<int, const char*>> changes) {
  TInputTexts texts = DefaultInputTexts;
  for (const auto& [index, text] : changes) texts[static_cast<std::size_t>(index)] = text;
  return texts;
}

}  // namespace tscsim::test

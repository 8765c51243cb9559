// The two windows of the program as they are at start, and short ways to
// reach their controls by their names.
#pragma once

#include <QLineEdit>
#include <QProgressBar>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/form2.h"
#include "app/listing_view.h"
#include "core/run_parameters.h"
#include "chart/curve_chart.h"

namespace tscsim::test {

class TWindows {
 public:
  TWindows();  // creates Form1 and the hidden Form2; Form1 is shown
  ~TWindows();

  TForm1& Main() { return *form1_; }
  TForm2& History() { return *form2_; }

  template <class T>
  T* Find(const char* name) {
    T* child = form1_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no control %s", name);
    return child;
  }
  QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
  TListingView* Memo() { return Find<TListingView>("Memo1"); }
  TCurveChart* Chart() { return Find<TCurveChart>("Chart1"); }
  QProgressBar* Bar(int number);

  void SetInputTexts(const TInputTexts& texts);
  // Lines of the listing's bytes (each ended by CR LF).
  int ListingLineCount();
  // Triggers a menu item by its object name.
  void Choose(const char* action);
  // Clicks a button of the main window by its object name.
  void Click(const char* button);

 private:
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

// The texts of a default run with some fields replaced: {index, text}.
TInputTexts DefaultsWith(std::initializer_list<std::pair<int, const char*>> changes);

}  // namespace tscsim::test

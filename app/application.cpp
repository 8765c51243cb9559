#include "app/application.h"

#include <QApplication>
#include <exception>

#include "app/app_icon.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/form2.h"

namespace tscsim {

int RunApplication(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setWindowIcon(ApplicationIcon());
  try {
    TForm1 form1;
    Form1 = &form1;
    TForm2 form2;
    Form2 = &form2;
    form1.show();
    application.exec();
    Form2 = nullptr;
    Form1 = nullptr;
  } catch (const std::exception& error) {
    // A failure while the windows are built is shown, and the program ends.
    Form2 = nullptr;
    Form1 = nullptr;
    ShowErrorBox(nullptr, error.what());
  }
  return 0;
}

}  // namespace tscsim

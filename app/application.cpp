#include "app/application.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <exception>

#include "app/app_icon.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/language.h"
#include "app/qt_translations.h"

namespace tscsim {

int RunApplication(int argc, char** argv) {
  // The program reads no command line, so Qt's own options such as -reverse
  // or -platform are not given to it either: only the program's name.
  int qtArgumentCount = argc > 0 ? 1 : 0;
  char* qtArguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  QApplication application(qtArgumentCount, qtArguments);
  application.setWindowIcon(ApplicationIcon());
  // The language chosen last time; Qt's own dialogs follow it.
  const TLanguage language = SavedLanguage(*ProgramSettings());
  if (language == TLanguage::English && UseLanguage(TLanguage::English)) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  } else {
    InstallJapaneseQtTexts();
  }
  int status = 0;
  try {
    TForm1 form1;
    Form1 = &form1;
    TForm2 form2;
    Form2 = &form2;
    form1.show();
    status = application.exec();
  } catch (const std::exception& error) {
    // A failure while the windows are built is shown, and the program ends
    // with a status that says so.
    Form2 = nullptr;
    Form1 = nullptr;
    ShowErrorBox(nullptr, error.what());
    return 1;
  }
  Form2 = nullptr;
  Form1 = nullptr;
  return status;
}

}  // namespace tscsim

// The interface in English and the analysis window's help: the language
// chosen in 表示 is kept between starts, English shows the windows' texts
// from the translation (Japanese again once switched back), every input of
// the analysis window has a tooltip, and F1 opens the manual.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "app/analysis_window/analysis_window.h"
#include "app/language.h"
#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

QStringList MenuTitles(QMainWindow& window) {
  QStringList titles;
  for (QAction* action : window.menuBar()->actions()) titles << action->text();
  return titles;
}

QDialog* OpenedManual(QWidget& window) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("AnalysisManualDialog") && widget->isVisible() &&
        widget->parentWidget() == &window) {
      return qobject_cast<QDialog*>(widget);
    }
  }
  return nullptr;
}

}  // namespace

class LanguageAndHelpTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir config_;

 private slots:
  void initTestCase() {
    // The user's own settings are left alone.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }

  // Nothing saved: Japanese. The menu's English item saves English (and says
  // it applies at the next start); a later start reads it; Japanese again.
  void languageKeptBetweenStarts() {
    QCOMPARE(SavedLanguage(*ProgramSettings()), TLanguage::Japanese);
    TWindows windows;
    TModalAnswerer answerer;
    answerer.ThenPressOk();
    answerer.ThenPressOk();
    windows.Choose("LanguageEnglish1");
    QCOMPARE(SavedLanguage(*ProgramSettings()), TLanguage::English);
    QCOMPARE(answerer.Boxes().size(), std::size_t{1});
    QVERIFY(answerer.Boxes()[0].Text.contains(QStringLiteral("English")));
    windows.Choose("LanguageJapanese1");
    QCOMPARE(SavedLanguage(*ProgramSettings()), TLanguage::Japanese);
    QCOMPARE(answerer.Boxes().size(), std::size_t{2});
    // A value from elsewhere is not a language: Japanese.
    ProgramSettings()->setValue(QStringLiteral("interface/language"), QStringLiteral("xx"));
    QCOMPARE(SavedLanguage(*ProgramSettings()), TLanguage::Japanese);
  }

  // With English the windows built show the translation's texts; with
  // Japanese again, the texts as written.
  void englishTexts() {
    QVERIFY(UseLanguage(TLanguage::English));
    {
      TWindows windows;
      auto* pages = windows.Find<QTabWidget>("PageControl1");
      QCOMPARE(pages->tabText(0) + "|" + pages->tabText(1) + "|" + pages->tabText(2),
               QStringLiteral("Calculation|Graph|Settings"));
      QCOMPARE(MenuTitles(windows.Main()), QStringList({"File", "View", "Run", "Analysis"}));
      QCOMPARE(windows.Find<QLabel>("Label2")->text(), QStringLiteral("Activation energy Et"));
      QCOMPARE(windows.Find<QPushButton>("Button1")->text(), QStringLiteral("Run"));
      QCOMPARE(windows.History().windowTitle(), QStringLiteral("History"));
      TAnalysisWindow analysis;
      QCOMPARE(analysis.windowTitle(), QStringLiteral("Analysis"));
      QCOMPARE(MenuTitles(analysis), QStringList({"&File", "&Edit", "&Help"}));
      QCOMPARE(analysis.LevelTable()->horizontalHeaderItem(0)->text(), QStringLiteral("Kinetics"));
      QCOMPARE(analysis.findChild<QPushButton*>(QStringLiteral("FitButton"))->text(),
               QStringLiteral("Fit (&R)"));
      QCOMPARE(analysis.findChild<QWidget*>(QStringLiteral("ElectrodeArea"))->toolTip(),
               QStringLiteral("Electrode area [mm²]"));
      QCOMPARE(analysis.findChild<QPushButton*>(QStringLiteral("ClassicAnalyseButton"))->text(),
               QStringLiteral("Analyse"));
    }
    QVERIFY(UseLanguage(TLanguage::Japanese));
    TWindows windows;
    QCOMPARE(windows.Find<QTabWidget>("PageControl1")->tabText(0), QStringLiteral("計 算"));
    TAnalysisWindow analysis;
    QCOMPARE(MenuTitles(analysis), QStringList({"ファイル(&F)", "編集(&E)", "ヘルプ(&H)"}));
  }

  // Every input of the analysis window says what it is (and its unit).
  void everyInputHasATooltip() {
    TAnalysisWindow window;
    window.show();
    QStringList without;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                         qobject_cast<QCheckBox*>(widget) ||
                         qobject_cast<QAbstractSpinBox*>(widget) ||
                         qobject_cast<QListWidget*>(widget) || qobject_cast<QTableWidget*>(widget);
      if (!input || widget->parentWidget()->inherits("QComboBox") ||
          widget->parentWidget()->inherits("QAbstractSpinBox") ||
          widget->objectName().startsWith(QLatin1String("Kinetics"))) {
        continue;
      }
      if (widget->toolTip().isEmpty()) without << widget->objectName();
    }
    QVERIFY2(without.isEmpty(), qPrintable(without.join(", ")));
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("HeatingRate"))
                ->toolTip()
                .contains(QStringLiteral("K/min")));
  }

  // F1 opens the manual, in the interface's language.
  void f1OpensTheManual() {
    for (const auto& [language, heading] :
         {std::pair{TLanguage::Japanese, "解析ウィンドウの使い方"},
          std::pair{TLanguage::English, "Using the analysis window"}}) {
      QVERIFY(UseLanguage(language));
      TAnalysisWindow window;
      window.show();
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      QTest::keyClick(&window, Qt::Key_F1);
      QDialog* manual = OpenedManual(window);
      QVERIFY(manual != nullptr);
      auto* text = manual->findChild<QTextBrowser*>();
      QVERIFY(text->toPlainText().startsWith(QString::fromUtf8(heading)));
      QVERIFY(text->toPlainText().contains(QStringLiteral("Ctrl+Tab")));
      manual->close();
    }
    QVERIFY(UseLanguage(TLanguage::Japanese));
  }
};

QTEST_MAIN(LanguageAndHelpTest)
#include "language_and_help_test.moc"

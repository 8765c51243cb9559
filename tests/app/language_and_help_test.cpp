// The interface in English and the analysis window's help: the language
// chosen in 表示 is kept between starts, English shows the windows' texts
// from the translation (Japanese again once switched back) and none of them
// is left in Japanese once the windows are filled, every input of the
// analysis window has a tooltip, and F1 opens the manual.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <cstdio>

#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/language.h"
#include "modal_answerer.h"
#include "qcustomplot.h"
#include "tests/analysis/synthetic_curves.h"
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

const QRegularExpression JapaneseCharacter(
    QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// The texts of a widget that a person reads or a screen reader says, each
// after the name of the control it belongs to.
class TShownTexts {
 public:
  void Add(const QString& where, const QString& text) {
    if (!text.isEmpty()) texts_ << where + QStringLiteral(": ") + text;
  }
  // The widget and everything in it, actions and charts too.
  void AddTree(QWidget& top) {
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* widget : widgets) AddWidget(*widget);
    for (QAction* action : top.findChildren<QAction*>()) {
      Add(action->objectName(), action->text());
      Add(action->objectName(), action->toolTip());
    }
  }
  // Those in Japanese.
  QStringList Japanese() const { return texts_.filter(JapaneseCharacter); }

 private:
  void AddWidget(QWidget& widget) {
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    if (widget.isWindow()) Add(name, widget.windowTitle());
    Add(name, widget.toolTip());
    Add(name, widget.accessibleName());
    Add(name, widget.accessibleDescription());
    if (auto* label = qobject_cast<QLabel*>(&widget)) Add(name, label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) Add(name, button->text());
    if (auto* group = qobject_cast<QGroupBox*>(&widget)) Add(name, group->title());
    if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
      Add(name, field->text());
      Add(name, field->placeholderText());
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) Add(name, text->toPlainText());
    if (auto* text = qobject_cast<QTextEdit*>(&widget)) Add(name, text->toPlainText());
    if (auto* box = qobject_cast<QComboBox*>(&widget)) {
      for (int i = 0; i < box->count(); ++i) Add(name, box->itemText(i));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
      for (int i = 0; i < tabs->count(); ++i) Add(name, tabs->tabText(i));
    }
    if (auto* list = qobject_cast<QListWidget*>(&widget)) {
      for (int i = 0; i < list->count(); ++i) Add(name, list->item(i)->text());
    }
    if (auto* table = qobject_cast<QTableWidget*>(&widget)) AddTable(name, *table);
    if (auto* dialog = qobject_cast<QFileDialog*>(&widget)) {
      for (const QString& filter : dialog->nameFilters()) Add(name, filter);
    }
    if (auto* plot = qobject_cast<QCustomPlot*>(&widget)) AddPlot(name, *plot);
  }
  void AddTable(const QString& name, QTableWidget& table) {
    for (int c = 0; c < table.columnCount(); ++c) {
      if (QTableWidgetItem* header = table.horizontalHeaderItem(c)) Add(name, header->text());
      for (int r = 0; r < table.rowCount(); ++r) {
        if (QTableWidgetItem* item = table.item(r, c)) Add(name, item->text());
      }
    }
  }
  void AddPlot(const QString& name, QCustomPlot& plot) {
    for (QCPAxisRect* rect : plot.axisRects()) {
      for (QCPAxis* axis : rect->axes()) Add(name, axis->label());
    }
    for (int g = 0; g < plot.graphCount(); ++g) Add(name, plot.graph(g)->name());
    for (int i = 0; i < plot.plotLayout()->elementCount(); ++i) {
      if (auto* title = qobject_cast<QCPTextElement*>(plot.plotLayout()->elementAt(i))) {
        Add(name, title->text());
      }
    }
    for (int i = 0; i < plot.itemCount(); ++i) {
      if (auto* text = qobject_cast<QCPItemText*>(plot.item(i))) Add(name, text->text());
    }
  }

  QStringList texts_;
};

QString WriteCurve(const QString& name, const std::vector<TCurvePoint>& points) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  char line[80];
  for (const TCurvePoint& p : points) {
    std::snprintf(line, sizeof line, "%.17g\t%.17g\n", p.Temperature, p.Current);
    file.write(line);
  }
  return name;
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

  // In English, the windows filled as a user fills them (a run, the version
  // box, the band model dialog; two curves, a fit, every classic analysis and
  // the boxes they bring) show no Japanese, but for what is Japanese by
  // design: the listing box's text and the name 日本語 of the language. The
  // analysis' warnings, notes and correlation rows are worded in the window's
  // language too (presentation/analysis_words.h).
  void englishWindowsShowNoJapanese() {
    QVERIFY(UseLanguage(TLanguage::English));
    // As the program starts in English: without Qt's Japanese texts and
    // locale, which the test's windows install for the Japanese interface.
    const QList<QTranslator*> qtJapanese = qApp->findChildren<QTranslator*>();
    for (QTranslator* translator : qtJapanese) QCoreApplication::removeTranslator(translator);
    const QLocale japaneseLocale;
    QLocale::setDefault(QLocale::system());
    const auto restore = qScopeGuard([&] {
      for (QTranslator* translator : qtJapanese) QCoreApplication::installTranslator(translator);
      QLocale::setDefault(japaneseLocale);
      UseLanguage(TLanguage::Japanese);
    });
    TShownTexts shown;
    std::vector<TBoxSeen> boxes;
    {
      TWindows windows;
      windows.Choose("N4");  // default parameters: a quick run
      windows.Click("Button1");
      QVERIFY(windows.Main().Listing().Bytes().size() > 0);
      TModalAnswerer answerer;
      answerer.ThenPressOk();
      windows.Choose("About1");
      boxes = answerer.Boxes();
      windows.Choose("BandModel1");
      windows.Choose("N5");
      shown.AddTree(windows.Main());
      shown.AddTree(windows.History());
    }
    {
      const TSyntheticLevel slow{0.8, 1e8, 1.0 / 30, 1e-8}, fast{0.8, 1e8, 1.0 / 15, 1e-8};
      const QStringList files = {WriteCurve(config_.filePath(QStringLiteral("slow.txt")),
                                            FirstOrderCurve(slow, 300, 460, 0.5)),
                                 WriteCurve(config_.filePath(QStringLiteral("fast.txt")),
                                            FirstOrderCurve(fast, 300, 470, 0.5))};
      TAnalysisWindow window;
      window.show();
      window.OpenCurves(files, TCurveSource{});
      window.findChild<QLineEdit*>(QStringLiteral("SeriesRates"))->setText(QStringLiteral("2, 4"));
      window.StartFit();
      QElapsedTimer clock;
      clock.start();
      while (window.FitRunning() && clock.elapsed() < 60000) QTest::qWait(5);
      QVERIFY(!window.FitRunning());
      QVERIFY(!window.ResultText().isEmpty());
      for (int m = 0; m <= static_cast<int>(TClassicMethod::Charge); ++m) {
        TModalAnswerer answerer;
        answerer.ThenPressOk();
        window.ClassicAnalyses()->SetMethod(static_cast<TClassicMethod>(m));
        window.findChild<QPushButton*>(QStringLiteral("ClassicAnalyseButton"))->click();
        boxes.insert(boxes.end(), answerer.Boxes().begin(), answerer.Boxes().end());
        shown.AddTree(*window.ClassicAnalyses());
      }
      // A fault the window itself words, in its status line while typing.
      auto* rate = window.findChild<QLineEdit*>(QStringLiteral("HeatingRate"));
      rate->selectAll();
      QTest::keyClicks(rate, QStringLiteral("x"));
      QVERIFY(window.findChild<QLabel*>(QStringLiteral("Status"))->text().contains("not a number"));
      shown.AddTree(window);
    }
    QVERIFY(!boxes.empty());  // the version box
    for (const TBoxSeen& box : boxes) {
      shown.Add(QStringLiteral("box"), box.Title);
      shown.Add(QStringLiteral("box"), box.Text);
    }
    // Line by line, since a result text holds the exceptions among others.
    const QRegularExpression byDesign(QStringLiteral("^LanguageJapanese1: 日本語$"));
    QStringList japanese;
    for (const QString& text : shown.Japanese()) {
      for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (JapaneseCharacter.match(line).hasMatch() && !byDesign.match(line).hasMatch()) {
          japanese << line;
        }
      }
    }
    QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(QLatin1Char('\n'))));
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

// The texts of the error box and the separators read from the regional
// settings.
#include <QTest>

#include "app/error_display.h"
#include "app/locale_separators.h"

using namespace tscsim;

// Three functions are checked from tables of inputs and expected results, without opening a
// window. A slot such as applicationTitle runs once for every row of its partner ending in _data,
// and QFETCH finds the values by column name and type, so both slots must agree on these.
class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case") << "/usr/local/bin/tscsim"
                                << "Tscsim";
    // A backslash separates folders too, whatever the platform the test runs on.
    QTest::newRow("upper case with extension") << "C:\\TSC\\TSCSIM.EXE"
                                               << "Tscsim";
    // The folder goes first, then everything from the first dot: "tscsim.tar.gz" becomes "tscsim"
    // and then "Tscsim", not "Tscsim.tar".
    QTest::newRow("cut at the first dot") << "/opt/tscsim.tar.gz"
                                          << "Tscsim";
    // The first letter is raised and the rest lowered, so capitals inside the name are lost.
    QTest::newRow("mixed case") << "/x/TscSIM_Tests"
                                << "Tscsim_tests";
    QTest::newRow("no folder") << "tscsim"
                               << "Tscsim";
    // The cut falls at position 0 and leaves an empty title; there is no fallback to another name.
    QTest::newRow("name starting with a dot") << "/home/.tscsim"
                                              << "";
    QTest::newRow("Japanese name") << "/x/熱刺激.exe"
                                   << "熱刺激";
  }
  void applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  void fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Japanese last") << "浮動小数点数のオーバーフロー"
                                   << "浮動小数点数のオーバーフロー.";
    QTest::newRow("letter last") << "exp: OVERFLOW error"
                                 << "exp: OVERFLOW error.";
    QTest::newRow("digit last") << "value 1"
                                << "value 1.";
    // A dot is added when the last character sorts after '.' (0x2E). The dot itself does not, so
    // it is not doubled.
    QTest::newRow("already a dot") << "done."
                                   << "done.";
    // ')' is 0x29, below 0x2E, so the text stays as it is.
    QTest::newRow("closing bracket sorts before dot") << "text (a)"
                                                      << "text (a)";
    QTest::newRow("exclamation sorts before dot") << "stop!"
                                                  << "stop!";
    QTest::newRow("hyphen sorts before dot") << "a-"
                                             << "a-";
    // '/' is 0x2F, the first code above the dot, and marks the boundary together with '-' at 0x2D.
    QTest::newRow("slash sorts after dot") << "a/"
                                           << "a/.";
    // This character takes two UTF-16 units. The last is a low surrogate, far above 0x2E, so the
    // dot follows the whole pair.
    QTest::newRow("character beyond the basic plane") << "𠀋"
                                                      << "𠀋.";
  }
  void fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(MessageWithFullStop(message), shown);
  }

  void separators_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::newRow("en_US") << "en_US" << '.' << ",";
    QTest::newRow("ja_JP") << "ja_JP" << '.' << ",";
    QTest::newRow("de_DE") << "de_DE" << ',' << ".";
    // The thousands separator here is U+202F, a narrow no-break space, which is why that column is
    // a QString while the decimal one is a char.
    QTest::newRow("fr_FR") << "fr_FR" << ',' << QString(QChar(0x202F));
    QTest::newRow("de_CH") << "de_CH" << '.' << QString(QChar(0x2019));
    // A decimal separator that is not one ASCII character falls back to ".".
    QTest::newRow("ar_EG") << "ar_EG" << '.'
                           << QString(QChar(0x066C));  // ARABIC THOUSANDS SEPARATOR
  }
  void separators() {
    QFETCH(QString, locale);
    QFETCH(char, decimal);
    QFETCH(QString, thousands);
    // The locale is passed in explicitly, so the result does not depend on the settings of the
    // machine.
    const TNumberSeparators separators = ReadNumberSeparators(QLocale(locale));
    QCOMPARE(separators.Decimal, decimal);
    QCOMPARE(separators.Thousands, thousands);
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"

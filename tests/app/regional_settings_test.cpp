// Run with the regional settings of Germany (decimal comma, thousands full
// stop): fields are read and numbers written with the comma.
#include <QTest>

#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

class RegionalSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void decimalCommaFromTheSystem() {
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    TWindows windows;
    TModalAnswerer answerer;
    QCOMPARE(windows.Main().Separators().Decimal, ',');
    QCOMPARE(windows.Main().Separators().Thousands, QStringLiteral("."));
    // Read again when the system announces a change.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&windows.Main(), &change);
    QCOMPARE(windows.Main().Separators().Decimal, ',');

    windows.SetInputTexts({"0,8", "1e8", "10e12", "200", "400", "2", "1", "0,05", "1"});
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.ListingLineCount(), 213);
    QCOMPARE(windows.Field("Edit11")->text(), QStringLiteral("1,37229265823675E-11"));

    // The program's own texts are written with the comma, so a run reads them.
    windows.Choose("N4");
    QCOMPARE(windows.Main().InputTexts(),
             (TInputTexts{"0,8", "1e8", "10e12", "200", "400", "2", "1", "0,05", "1"}));
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.ListingLineCount(), 213);
  }

  void startTextsWithTheComma() {
    TWindows windows;
    QCOMPARE(windows.Field("Edit8")->text(), QStringLiteral("0,05"));
    QCOMPARE(windows.Field("Edit9")->text(), QStringLiteral("1"));
    TModalAnswerer answerer;
    windows.SetInputTexts({"0,8", "1e8", "10e12", "300", "310", "2", "1",
                           windows.Field("Edit8")->text().toStdString(),
                           windows.Field("Edit9")->text().toStdString()});
    windows.Click("Button1");
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.ListingLineCount(), 12 + 11);
  }
};

QTEST_MAIN(RegionalSettingsTest)
#include "regional_settings_test.moc"

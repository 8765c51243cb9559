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

    // The texts of the default parameters hold a full stop: refused here.
    windows.Choose("N4");
    answerer.ThenPressOk();
    windows.Click("Button1");
    QVERIFY(answerer.AllAnswered());
    QVERIFY(answerer.Boxes().at(0).Text.contains(QStringLiteral("0.8")));
  }
};

QTEST_MAIN(RegionalSettingsTest)
#include "regional_settings_test.moc"

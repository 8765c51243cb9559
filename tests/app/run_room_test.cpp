// The room foreseen for a run holds all that the run then gives: a room that
// falls short costs a doubling of the listing or the curve at the run's very
// end, the slow first run this room is there to prevent.
#include <QTest>

#include "app/run_room.h"
#include "core/run_calculation.h"
#include "presentation/listing.h"
#include "presentation/listing_buffer.h"
#include "tests/support/recording_view.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

Q_DECLARE_METATYPE(tscsim::TInputTexts)

class RunRoomTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsWhatTheRunGives_data() {
    QTest::addColumn<TInputTexts>("texts");
    QTest::newRow("defaults") << DefaultInputTexts;
    QTest::newRow("200,001 points") << DefaultsWith({{8, "0.001"}});
    QTest::newRow("interval that does not divide the range") << DefaultsWith({{8, "0.3"}});
    QTest::newRow("interval beyond the range") << DefaultsWith({{8, "500"}});
    QTest::newRow("start at the end") << DefaultsWith({{3, "400"}});
    // Temperatures whose sums drift from the interval's multiples.
    QTest::newRow("long temperatures") << DefaultsWith({{3, "200.123456789"}, {8, "0.0070001"}});
    // Currents with three-digit exponents, the widest rows.
    QTest::newRow("tiny currents") << DefaultsWith({{0, "9.5"}, {8, "0.01"}});
    QTest::newRow("negative currents") << DefaultsWith({{2, "-1e13"}, {8, "0.01"}});
  }

  void holdsWhatTheRunGives() {
    QFETCH(TInputTexts, texts);
    TRecordingView view;
    const TListingTexts listingTexts('.');
    RunCalculation(view, texts,
                   {.Listing = listingTexts, .ReportMathError = [](const std::string&) {}});
    const std::vector<std::string> lines = view.Listing();
    TListingBuffer bytes;
    bytes.Clear();
    std::size_t utf8Bytes = 0;
    for (const std::string& line : lines) {
      bytes.AddLine(line);
      utf8Bytes += line.size() + 2;
    }
    const std::size_t points = view.Curve().size();
    QVERIFY(points > 0);

    const TRunRoom room = RoomForRun(ReadParameters(texts, '.'));
    QVERIFY2(points <= room.Points, qPrintable(QString("%1 > %2").arg(points).arg(room.Points)));
    QVERIFY(lines.size() <= room.ListingLines);
    QVERIFY(bytes.Bytes().size() <= room.ListingBytes);
    QVERIFY(utf8Bytes <= room.ListingBytes);
    // Room, not a multiple of what is needed.
    QVERIFY(room.Points <= points + points / 32 + 32);
    QVERIFY(room.ListingBytes <= 2 * utf8Bytes + 8192);
  }

  // Parameters the run refuses get none; a run beyond the listing box's
  // capacity gets room up to it.
  void refusedOrHugeRuns() {
    for (const TInputTexts& refused : {DefaultsWith({{8, "0"}}), DefaultsWith({{3, "500"}}),
                                       DefaultsWith({{7, "-1"}}), DefaultsWith({{8, "1e-6"}})}) {
      const TRunRoom room = RoomForRun(ReadParameters(refused, '.'));
      QCOMPARE(room.Points, std::size_t{0});
      QCOMPARE(room.ListingBytes, std::size_t{0});
    }
    const TRunRoom huge = RoomForRun(ReadParameters(DefaultsWith({{8, "0.0001"}}), '.'));
    QVERIFY(huge.Points > 0 && huge.Points < 2'000'001);
    QVERIFY(huge.ListingBytes <= TListingBuffer::Capacity + 4096);
  }
};

QTEST_MAIN(RunRoomTest)
#include "run_room_test.moc"

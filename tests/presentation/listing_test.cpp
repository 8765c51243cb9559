/*
 * Checks the text of a listing, its head and its table rows, against whole expected lines. The
 * heads start from input texts that ReadParameters turns into numbers, so these tests cover
 * reading and writing together, with the same decimal separator given to both steps.
 */
#include "presentation/listing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tscsim {
namespace {

TEST(FormatListingHead, DefaultRunHead) {
  const std::vector<std::string> expected = {
      "入力したパラメータ",
      "　・活性化エネルギー Et = 0.8 [ eV ]",
      "　・脱出周波数 νt = 100000000 [ Hz ]",
      "　・トラップの面密度 Nt = 10000000000000 [ cm-2 ]",
      "　・開始温度 To = 200 [ K ]",
      "　・終了温度 Te = 400 [ K ]",
      "　・昇温率 β = 2 [ K/min ]",
      "　・電極面積 S = 1 [ mm2 ]",
      "　・積分精度 = 0.05",
      "",
      "",
      "温度 [K]   放出電流Itsc [A]",
  };
  EXPECT_EQ(FormatListingHead(ReadParameters(DefaultInputTexts, '.'), '.'), expected);
}

TEST(FormatListingHead, EchoesValuesNotTexts) {
  TInputTexts texts = DefaultInputTexts;
  texts[0] = "0.80";
  texts[5] = "2.0";
  texts[1] = "1E8";
  // The final comparison of whole heads relies on this: the interval differs from the default, yet
  // the heads must be equal.
  texts[8] = "0.37";  // the interval is not written anywhere
  const auto head = FormatListingHead(ReadParameters(texts, '.'), '.');
  EXPECT_EQ(head[1], "　・活性化エネルギー Et = 0.8 [ eV ]");
  EXPECT_EQ(head[2], "　・脱出周波数 νt = 100000000 [ Hz ]");
  EXPECT_EQ(head[6], "　・昇温率 β = 2 [ K/min ]");
  EXPECT_EQ(head, FormatListingHead(ReadParameters(DefaultInputTexts, '.'), '.'));
}

TEST(FormatListingHead, WritesTheDecimalSeparatorInForce) {
  TInputTexts texts = DefaultInputTexts;
  texts[0] = "0,8";
  texts[7] = "0,05";
  const auto head = FormatListingHead(ReadParameters(texts, ','), ',');
  EXPECT_EQ(head[8], "　・積分精度 = 0,05");
}

TEST(FormatTableRow, BlankTemperatureEightBlanksCurrent) {
  EXPECT_EQ(FormatTableRow({250, 3.5e-12}, '.'), " 250        3.5E-12");
  // At 15 significant digits 300.9000000000002 is 300.900000000000, and the trailing zeros are
  // dropped.
  EXPECT_EQ(FormatTableRow({300.9000000000002, INFINITY}, '.'), " 300.9        INF");
  EXPECT_EQ(FormatTableRow({200.5, 0}, ','), " 200,5        0");
}

}  // namespace
}  // namespace tscsim

#include "presentation/code_page.h"

#include <gtest/gtest.h>

namespace tscsim {
namespace {

TEST(CodePage, ListingCharactersHaveTheirCodePage932Bytes) {
  struct {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"　", "\x81\x40"},
      {"・", "\x81\x45"},
      {"ν", "\x83\xCB"},
      {"β", "\x83\xC0"},
      {"入力したパラメータ",
       "\x93\xFC\x97\xCD\x82\xB5\x82\xBD\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E"},
      {" 200        1.5E-12", " 200        1.5E-12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(CodePage, InvalidBytesBecomeReplacementCharactersAndNothingElseIsLost) {
  EXPECT_EQ(Cp932ToUtf8("a\x80"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Cp932ToUtf8("x\x81"), "x\xEF\xBF\xBD");  // a lead byte at the end
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");  // no code page 932 form
}

// Listings are mostly ASCII with some double-byte characters, whose second
// byte may itself be an ASCII letter; invalid bytes may sit anywhere.
TEST(CodePage, MixedAsciiDoubleByteAndInvalidBytesDecodeAsOneText) {
  struct {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      // 温 度: the second byte of 度 is "x".
      {"\x89\xB7\x93\x78 [K]\r\n 200", "温度 [K]\r\n 200"},
      {"ab\x83\x70\x83\x89"
       "cd",
       "abパラcd"},
      {"\x83\x70x\x80y\x83\x89", "パx\xEF\xBF\xBDyラ"},
      // A first byte before a line break is invalid; the break stays.
      {"a\x81\r\nb", "a\xEF\xBF\xBD\r\nb"},
      {"\xFF\xFF\r\n\x81\x40z\x81", "\xEF\xBF\xBD\xEF\xBF\xBD\r\n　z\xEF\xBF\xBD"},
      {std::string("\x82\xA0\0\x82\xA0", 5), std::string("あ\0あ", 7)},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace tscsim

#include "core/texts/TextEscape.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(TextEscapeTest, EncodeAndDecode) {
  const struct {
    const char* plain;
    const char* escaped;
  } cases[] = {
      {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &#39;f&#39;"},
      {"¬A ÷ B × C", "&#172;A &divide; B &times; C"},
      {"&lt;", "&amp;lt;"}, // escaped once, decoded once
      {"žluťoučký", "žluťoučký"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(HtmlEncode(c.plain), c.escaped);
    EXPECT_EQ(HtmlDecode(c.escaped), c.plain);
  }
  // A lone byte 0xAC of another encoding is no UTF-8 sign: left alone.
  EXPECT_EQ(HtmlEncode("\xAC"), "\xAC");
  // References outside the table stay as written.
  EXPECT_EQ(HtmlDecode("&nbsp;&#60;&LT;&amp"), "&nbsp;&#60;&LT;&amp");
}

TEST(TextEscapeTest, JsonEscapeEscapesQuotesBackslashesAndControlCharacters) {
  const struct {
    const char* plain;
    const char* escaped;
  } cases[] = {
      {"Age \"x\"", "Age \\\"x\\\""},
      {"C:\\data", "C:\\\\data"},
      {"a\nb\tc\r", "a\\nb\\tc\\r"},
      {"\x01\x1F", "\\u0001\\u001F"},
      {"žluťoučký ¬ <&>", "žluťoučký ¬ <&>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(JsonEscape(c.plain), c.escaped);
  }
}

TEST(TextEscapeTest, EncodeAccentsGivesTheDecimalReferences) {
  EXPECT_EQ(HtmlEncodeAccents("Čaj a žluť & co"), "&#268;aj a &#382;lu&#357; & co");
  // Letters outside the table (German, Slovak) stay.
  EXPECT_EQ(HtmlEncodeAccents("äöĺ"), "äöĺ");
  for (const AccentLetter& accent : AccentLetters()) {
    SCOPED_TRACE(accent.letter);
    EXPECT_EQ(HtmlEncodeAccents(accent.letter), accent.decimalRef);
    EXPECT_EQ(HtmlDecodeAccents(HtmlEncodeAccents(accent.letter)), accent.letter);
  }
}

TEST(TextEscapeTest, DecodeAccentsReplacesTheDecimalReferences) {
  EXPECT_EQ(HtmlDecodeAccents("&#193;&#382;&#367;l"), "Ážůl");
  EXPECT_EQ(HtmlDecodeAccents("&#xC1;&Aacute;&#19;"), "&#xC1;&Aacute;&#19;");
  // Every row: the capital and small forms decode to their letters.
  for (const AccentLetter& accent : AccentLetters()) {
    SCOPED_TRACE(accent.letter);
    EXPECT_EQ(HtmlDecodeAccents(accent.decimalRef), accent.letter);
  }
}

} // namespace
} // namespace zelkor

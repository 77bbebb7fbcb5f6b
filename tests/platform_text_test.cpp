// Shift-JIS handling: the text entry's byte limit, CP932 conversion and the
// quoting of texts in the trace.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform/platform_internal.h"

namespace {

struct AppendCase {
  const char* name;
  const char* before;
  int maxBytes;
  const char* added;
  const char* after;
};

TEST(PlatformText, EntryLimitCountsBytesAndKeepsCharactersWhole) {
  const AppendCase cases[] = {
      {"fits", "", 8, "abc", "abc"},
      {"cut at the limit", "", 4, "abcdef", "abcd"},
      {"two-byte characters", "", 4, "\x82\xa0\x82\xa2\x82\xa4", "\x82\xa0\x82\xa2"},
      {"a character that would cross the limit is left out", "a", 4, "\x82\xa0\x82\xa2",
       "a\x82\xa0"},
      {"nothing fits after a full buffer", "abcd", 4, "e", "abcd"},
      {"a one-byte character after a refused two-byte one is still refused", "abc", 4, "\x82\xa0z",
       "abc"},
      {"half-width katakana is one byte", "", 3, "\xb1\xb2\xb3\xb4", "\xb1\xb2\xb3"},
      {"limit zero", "", 0, "abc", ""},
      {"lead byte at the end of the input counts as one", "", 4, "ab\x82", "ab\x82"},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[32] = {};
    strcpy(buffer, c.before);
    AppendTextLimited(buffer, c.maxBytes, c.added);
    EXPECT_STREQ(buffer, c.after);
    EXPECT_LE((int)strlen(buffer),
              c.maxBytes < (int)strlen(c.before) ? (int)strlen(c.before) : c.maxBytes);
  }
}

TEST(PlatformText, BackspaceRemovesWholeCharacters) {
  struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"abc", "ab"},
      {"a\x82\xa0", "a"},
      {"\x82\xa0"
       "a",
       "\x82\xa0"},
      // 0x82 0x81: the trail byte is itself in the lead range; only a walk
      // from the start tells where the last character begins.
      {"\x82\x81\x82\x81", "\x82\x81"},
      {"\x95\x5c", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    char buffer[16] = {};
    strcpy(buffer, c.before);
    RemoveLastChar(buffer);
    EXPECT_STREQ(buffer, c.after);
  }
}

TEST(PlatformText, ConvertsAsCp932) {
  struct {
    const char* sjis;
    const char* utf8;
  } cases[] = {
      {"\x82\xa0", "あ"}, {"\\~", "\\~"},  // not yen and overline
      {"\x81\x60", "～"},                  // full-width tilde, not wave dash
      {"\x81\x7c", "－"},                  // full-width minus
      {"\x87\x40", "①"},                   // NEC extension
      {"\xb1", "ｱ"},                       // half-width katakana
      {"\x95\x5c", "表"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
  }
  // Broken input never stops the conversion.
  EXPECT_EQ(SjisToUtf8("a\x82"), "a?");
}

TEST(PlatformText, TraceQuotesEscapeAndConvert) {
  EXPECT_EQ(TraceQuote("plain"), "\"plain\"");
  EXPECT_EQ(TraceQuote("say \"hi\" \\ bye"), "\"say \\\"hi\\\" \\\\ bye\"");
  EXPECT_EQ(TraceQuote("\x95\x5c"), "\"表\"");  // the 0x5C trail byte is not a backslash
  EXPECT_EQ(TraceQuote(""), "\"\"");
}

}  // namespace

// The game's own CP932 converter against the C library's iconv "CP932", which
// the tables were made from: every one- and two-byte sequence, every code
// point of the Basic Multilingual Plane, and whole texts with broken parts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/cp932.h"

namespace {

// iconv over a whole input: false when iconv rejects any part of it.
bool IconvAll(iconv_t cd, const std::string& in, std::string* out) {
  // Calling iconv with null input resets the converter's state, so each input starts fresh.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  // 64 bytes is enough because each call converts at most one character or one two-byte sequence.
  char buf[64];
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  out->assign(buf, (size_t)(dst - buf));
  // Counts as accepted only when iconv reported no error and consumed every input byte. A sequence
  // that iconv rejects or finds incomplete is therefore treated as rejected.
  return r != (size_t)-1 && srcLeft == 0;
}

// Owns one iconv descriptor. iconv_open gives (iconv_t)-1 on failure; the tests check for that,
// and the destructor closes only a valid descriptor.
struct Iconv {
  iconv_t cd;
  Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (cd != (iconv_t)-1) iconv_close(cd);
  }
};

std::string Utf8Of(uint32_t cp) {
  std::string s;
  AppendUtf8(&s, cp);
  return s;
}

TEST(Cp932, DecodesEveryByteSequenceAsIconvDoes) {
  Iconv toUtf8("UTF-8", "CP932");
  ASSERT_NE(toUtf8.cd, (iconv_t)-1);
  int mismatches = 0;
  auto compare = [&](const std::string& in) {
    std::string want;
    bool ok = IconvAll(toUtf8.cd, in, &want);
    uint32_t cp = 0;
    int n = DecodeCp932((const unsigned char*)in.data(), in.size(), &cp);
    // DecodeCp932 returns the count of bytes it consumed. It agrees with an accepting iconv only
    // when it consumes the whole input and produces the same character.
    bool mine = n == (int)in.size();
    if (mine != ok || (ok && Utf8Of(cp) != want)) {
      // Only the first five mismatches are reported, so a broken table does not flood the output;
      // the final count still covers them all.
      if (++mismatches <= 5)
        ADD_FAILURE() << "bytes " << std::hex << (int)(unsigned char)in[0] << " "
                      << (in.size() > 1 ? (int)(unsigned char)in[1] : -1) << ": iconv " << ok
                      << ", ours " << n << " U+" << cp;
    }
  };
  for (int lead = 0; lead < 256; lead++) {
    // There are 31 lead bytes from 0x81 to 0x9F and 29 from 0xE0 to 0xFC. Each of these 60 is
    // paired with all 256 trail bytes (15360 pairs), and each of the other 196 bytes is tried
    // alone.
    bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!isLead) compare(std::string(1, (char)lead));
    if (isLead)
      for (int trail = 0; trail < 256; trail++) compare(std::string{(char)lead, (char)trail});
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Cp932, EncodesEveryCodePointAsIconvDoes) {
  Iconv toCp932("CP932", "UTF-8");
  ASSERT_NE(toCp932.cd, (iconv_t)-1);
  int mismatches = 0;
  // Surrogates are skipped because they have no valid UTF-8 form for iconv to take.
  for (uint32_t cp = 1; cp < 0x10000; cp++) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string want;
    bool ok = IconvAll(toCp932.cd, Utf8Of(cp), &want);
    int bytes = EncodeCp932(cp);
    std::string mine;
    // EncodeCp932 packs a two-byte result as lead << 8 | trail (0x82A0 is the bytes 82 A0), a
    // one-byte result as a value up to 0xFF, and no form as -1.
    if (bytes > 0xFF)
      mine = {(char)(bytes >> 8), (char)(bytes & 0xFF)};
    else if (bytes >= 0)
      mine = std::string(1, (char)bytes);
    if ((bytes >= 0) != ok || (ok && mine != want)) {
      if (++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << cp << ": iconv " << ok;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(EncodeCp932(0x1F600), -1);  // nothing beyond the BMP
}

TEST(Cp932, WholeTextsMarkEachBrokenPartOnce) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // A lead byte followed by a byte that cannot trail gives one '?', and that second byte is then
  // read again as its own character. Bytes that start no character each give one '?'.
  const Case toUtf8[] = {
      {"plain", "A\\~", "A\\~"},
      {"kana and kanji", "\x82\xA0\x8A\xBF", "\xE3\x81\x82\xE6\xBC\xA2"},
      {"half-width kana", "\xB1", "\xEF\xBD\xB1"},
      {"wave dash is the full-width tilde", "\x81\x60", "\xEF\xBD\x9E"},
      {"NEC circled one", "\x87\x40", "\xE2\x91\xA0"},
      {"lead byte cut off at the end", "A\x82", "A?"},
      {"bad trail byte stays a character",
       "\x82\x7F"
       "A",
       "?\x7F"
       "A"},
      {"bytes with no character", "\x80\xA0\xFD\xFE\xFF", "?????"},
  };
  for (const Case& c : toUtf8) EXPECT_EQ(Cp932ToUtf8(c.in.data(), c.in.size()), c.out) << c.name;

  // A complete four-byte sequence beyond the Basic Multilingual Plane gives a single '?'. In the
  // overlong, surrogate and cut-short cases below, every byte gives its own '?'.
  const Case toCp932[] = {
      {"kana", "\xE3\x81\x82", "\x82\xA0"},
      {"yen sign is the backslash byte", "\xC2\xA5", "\\"},
      {"IBM extension wins over the NEC copy", "\xE2\x85\xB0", "\xFA\x40"},
      {"emoji is one question mark",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"stray continuation byte",
       "\x80"
       "a",
       "?a"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"cut short", "\xE3\x81", "??"},
  };
  for (const Case& c : toCp932) EXPECT_EQ(Utf8ToCp932(c.in.data(), c.in.size()), c.out) << c.name;
}

}  // namespace

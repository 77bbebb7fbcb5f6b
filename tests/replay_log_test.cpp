// The input log's parser: what each line becomes, and which lines are
// refused with their line number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/replay_driver.h"

namespace {

// Turns an event into "frame kind arguments" so a row can compare whole lists of strings; kinds is
// indexed by e.kind, so its order has to follow the kind values.
std::string Describe(const ReplayEvent& e) {
  static const char* kinds[] = {
      "down",   "up",          "mousedown",      "mouseup",    "move", "wheel",
      "resize", "type",        "shot",           "close",      "copy", "pad down",
      "pad up", "pad connect", "pad disconnect", "entry open", "text"};
  std::string s = std::to_string(e.frame) + " " + kinds[e.kind];
  switch (e.kind) {
    case ReplayType:
    case ReplayShot:
    case ReplayEntryText:
      // Text goes in brackets so that leading and trailing spaces stay visible in a failure.
      return s + " [" + e.text + "]";
    case ReplayEntryOpen:
    case ReplayClose:
    case ReplayPadConnect:
    case ReplayPadDisconnect:
      return s;
    case ReplayMove:
    case ReplayResize:
      // Move and resize carry two numbers; every other kind not listed above prints only a.
      return s + " " + std::to_string(e.a) + " " + std::to_string(e.b);
    default:
      return s + " " + std::to_string(e.a);
  }
}

// Parses a log that must be valid, failing the test with the reported line and message otherwise,
// and returns the events described one per string.
std::vector<std::string> Parse(const std::string& text) {
  InputLog log;
  int line = 0;
  std::string error;
  EXPECT_TRUE(ParseInputLog(text, &log, &line, &error)) << line << ": " << error;
  std::vector<std::string> out;
  for (const ReplayEvent& e : log.events) out.push_back(Describe(e));
  return out;
}

struct ParseCase {
  const char* log;
  std::vector<std::string> events;
};

// The rows pin the expansions: "press" becomes down at its frame and up at the next, and "click"
// becomes a move, then mousedown at its frame and mouseup at the next. Buttons are left 1, right
// 2, middle 4. Keys are given by name or by hex, in either case (0x1C and 0x1c both give 28).
// "type" drops one space after the word and keeps the rest verbatim, trailing space included.
// Comments, blank lines, CRLF endings and a UTF-8 byte order mark are skipped.
TEST(ReplayLog, LinesBecomeEvents) {
  const ParseCase cases[] = {
      {"5 press enter", {"5 down 28", "6 up 28"}},
      {"5 down 0x1C\n9 up 0x1c", {"5 down 28", "9 up 28"}},
      {"1 down lctrl\n1 down space\n1 down pgdn\n1 down f11",
       {"1 down 29", "1 down 57", "1 down 209", "1 down 87"}},
      {"3 click 100 200", {"3 move 100 200", "3 mousedown 1", "4 mouseup 1"}},
      {"3 click 1 2 right", {"3 move 1 2", "3 mousedown 2", "4 mouseup 2"}},
      {"4 mousedown middle\n8 mouseup middle", {"4 mousedown 4", "8 mouseup 4"}},
      {"2 wheel -3", {"2 wheel -3"}},
      {"2 resize 1024 768", {"2 resize 1024 768"}},
      {"7 type  two  spaces ", {"7 type [ two  spaces ]"}},
      {"7 type", {"7 type []"}},
      {"7 type ひかり", {"7 type [ひかり]"}},
      {"9 shot out/a.png", {"9 shot [out/a.png]"}},
      // Frame-by-frame entries kept open, and text typed into one unconfirmed.
      {"1 entry open\n5 text ゆ き", {"1 entry open", "5 text [ゆ き]"}},
      // The later keys: function keys, Backspace, Home, End, left Shift.
      {"1 down f1\n1 down f2\n1 down f5\n1 down f9\n1 down f10\n1 down f12",
       {"1 down 59", "1 down 60", "1 down 63", "1 down 67", "1 down 68", "1 down 88"}},
      {"1 press f3\n3 press f4\n5 down f6\n5 down f7\n5 down f8",
       {"1 down 61", "2 up 61", "3 down 62", "4 up 62", "5 down 64", "5 down 65", "5 down 66"}},
      {"2 press backspace\n4 down home\n4 down end\n4 down lshift",
       {"2 down 14", "3 up 14", "4 down 199", "4 down 207", "4 down 42"}},
      // Controller buttons, numbered as PadButton.
      {"3 pad press a\n5 pad down dpdown\n9 pad up dpdown",
       {"3 pad down 0", "4 pad up 0", "5 pad down 12", "9 pad up 12"}},
      {"1 pad down b\n1 pad down x\n1 pad down y\n1 pad down back\n1 pad down start\n"
       "1 pad down guide\n1 pad down leftstick\n1 pad down rightstick\n"
       "1 pad down leftshoulder\n1 pad down rightshoulder\n1 pad down dpup\n"
       "1 pad down dpleft\n1 pad down dpright",
       {"1 pad down 1", "1 pad down 2", "1 pad down 3", "1 pad down 4", "1 pad down 5",
        "1 pad down 6", "1 pad down 7", "1 pad down 8", "1 pad down 9", "1 pad down 10",
        "1 pad down 11", "1 pad down 13", "1 pad down 14"}},
      {"8 pad disconnect\n20 pad connect", {"8 pad disconnect", "20 pad connect"}},
      {"9 close", {"9 close"}},
      // Sorted by frame; lines of one frame keep their order.
      {"9 close\n2 up a\n2 down d", {"2 up 30", "2 down 32", "9 close"}},
      {"# comment\n\n   \n  # indented comment\r\n4 press w\r\n", {"4 down 17", "5 up 17"}},
      {"\xEF\xBB\xBF"
       "1 close",
       {"1 close"}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(Parse(c.log), c.events);
  }
}

// A log that names the controller anywhere plays as if one were plugged in
// from the start; a log without one has none.
TEST(ReplayLog, PadLinesMeanAControllerFromTheStart) {
  // Any pad line sets usesPad, wherever it sits in the log, even a late disconnect.
  const struct {
    const char* log;
    bool usesPad;
  } cases[] = {
      {"5 press enter\n9 close", false},
      {"500 pad press a", true},
      {"1 close\n700 pad disconnect", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    InputLog log;
    int line = 0;
    std::string error;
    ASSERT_TRUE(ParseInputLog(c.log, &log, &line, &error)) << error;
    EXPECT_EQ(log.usesPad, c.usesPad);
  }
}

// A seed line adds no event. Parsing a log without one into the same InputLog must clear hasSeed,
// so each parse starts from an empty log rather than adding to the last.
TEST(ReplayLog, SeedLine) {
  InputLog log;
  int line = 0;
  std::string error;
  ASSERT_TRUE(ParseInputLog("seed 12345\n", &log, &line, &error));
  EXPECT_TRUE(log.hasSeed);
  EXPECT_EQ(log.seed, 12345u);
  ASSERT_TRUE(ParseInputLog("1 close\n", &log, &line, &error));
  EXPECT_FALSE(log.hasSeed);
}

struct BadCase {
  const char* log;
  int line;
  const char* mentions;  // part of the message that says what is wrong
};

// Refused here: key names in the wrong case ("F5"), keys past f12, hex above 0xFF, negative or
// fractional frames, missing or extra arguments, words where numbers belong, and a zero resize
// side.
TEST(ReplayLog, MalformedLinesNameTheirLine) {
  const BadCase cases[] = {
      {"jump 3", 1, "jump"},
      {"1 close\n2 dance", 2, "dance"},
      {"\n# fine\n3 press", 3, "press"},
      {"3 press banana", 1, "banana"},
      {"3 press 0x100", 1, "0x100"},
      {"3 press 0xZZ", 1, "0xZZ"},
      {"-1 close", 1, "-1"},
      {"1.5 close", 1, "1.5"},
      {"4", 1, "missing"},
      {"4 click 10", 1, "click"},
      {"4 click 10 20 thumb", 1, "thumb"},
      {"4 move x 20", 1, "x"},
      {"4 move 1 2 3", 1, "move"},
      {"4 mousedown", 1, "mousedown"},
      {"4 wheel", 1, "wheel"},
      {"4 wheel up", 1, "wheel"},
      {"4 resize 0 600", 1, "resize"},
      {"4 shot", 1, "shot"},
      {"4 close now", 1, "close"},
      {"seed", 1, "seed"},
      {"seed -4", 1, "seed"},
      {"1 close\r\n2 close\r\n3 tickle\r\n", 3, "tickle"},
      {"3 press f13", 1, "f13"},
      {"3 press F5", 1, "F5"},
      {"3 pad press z", 1, "z"},
      {"3 pad press", 1, "pad"},
      {"3 pad", 1, "pad"},
      {"3 pad tap a", 1, "pad"},
      {"3 pad down a b", 1, "pad"},
      {"3 pad connect now", 1, "pad"},
      {"3 entry", 1, "entry"},
      {"3 entry shut", 1, "entry"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.log);
    InputLog log;
    int line = 0;
    std::string error;
    // Each refusal must also give the failing line and a message naming the offending word.
    EXPECT_FALSE(ParseInputLog(c.log, &log, &line, &error));
    EXPECT_EQ(line, c.line);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace

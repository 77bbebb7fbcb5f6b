// The story settings file: what each key accepts, what is ignored with a
// warning, what is refused (keeping the default), and the file as the game
// reads it from its folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/story_settings.h"
#include "support/temporary_folder.h"

namespace {

// Joins the notes into one text, each as "<line> error: <message>" or "<line> warning: <message>"
// followed by a newline. A failing expectation can then print every note at once, and no notes
// gives an empty string.
std::string NotesText(const std::vector<SettingsNote>& notes) {
  std::string out;
  for (const SettingsNote& n : notes)
    out += std::to_string(n.line) + (n.kind == SettingsError ? " error: " : " warning: ") +
           n.message + "\n";
  return out;
}

// The text starts with three bytes ahead of the comment and uses CRLF line ends. It also has a
// blank line, spaces and a tab around keys and values, and a last line with no line end. All of
// this must parse with no note at all.
TEST(StorySettings, AFullFileSetsEveryKey) {
  StorySettings s;
  std::vector<SettingsNote> notes;
  const std::string text =
      "\xEF\xBB\xBF# A story in English\r\n"
      "encoding = utf-8\r\n"
      "\r\n"
      "  language=en-GB  \r\n"
      "\tfont = resource/font/story.ttf\r\n"
      "fallback_font = resource/font/more glyphs.otf";  // no end of line
  EXPECT_TRUE(ParseStorySettings(text, &s, &notes)) << NotesText(notes);
  // Comparing the joined text rather than testing notes.empty() puts any unexpected note into the
  // failure output.
  EXPECT_EQ(NotesText(notes), "");
  EXPECT_EQ(s.encoding, StoryUtf8);
  EXPECT_EQ(s.language, "en-GB");
  EXPECT_EQ(s.font, "resource/font/story.ttf");
  // Only the ends of a value are trimmed, as the language line shows. The space inside this path
  // is kept.
  EXPECT_EQ(s.fallbackFont, "resource/font/more glyphs.otf");
}

// One line that must be refused or warned about. kind holds SettingsError or SettingsWarning, and
// message only has to occur somewhere in the note's text.
struct BadLine {
  const char* text;
  int kind;
  const char* message;  // a part of the note
};

TEST(StorySettings, AStoryNamesItselfAndItsFolders) {
  StorySettings s;
  std::vector<SettingsNote> notes;
  EXPECT_TRUE(
      ParseStorySettings("id = org.example.Snow_Story2\n"
                         "title = Snow Story — 雪の話\n"
                         "version = 1.2.0~beta1\n"
                         "author = Ann Author <ann@example.org>\n"
                         "icon = resource/img/system/icon.png\n"
                         "summary = A winter night's walk\n"
                         "license = CC-BY-4.0 OR (MIT AND OFL-1.1)\n",
                         &s, &notes))
      << NotesText(notes);
  // Values are kept exactly as written, including non-ASCII text, angle brackets, tildes and
  // parentheses.
  EXPECT_EQ(s.id, "org.example.Snow_Story2");
  EXPECT_EQ(s.title, "Snow Story — 雪の話");
  EXPECT_EQ(s.version, "1.2.0~beta1");
  EXPECT_EQ(s.author, "Ann Author <ann@example.org>");
  EXPECT_EQ(s.icon, "resource/img/system/icon.png");
  EXPECT_EQ(s.summary, "A winter night's walk");
  EXPECT_EQ(s.license, "CC-BY-4.0 OR (MIT AND OFL-1.1)");
  // The player's folders take the story's id; without one they are Hollowmere's.
  EXPECT_EQ(StoryFolderName(s), "org.example.Snow_Story2");
  EXPECT_EQ(StoryFolderName(StorySettings{}), "hollowmere");

  // Each case is a single line whose value the parser must refuse with an error naming the
  // expected form.
  const BadLine cases[] = {
      {"id = snowstory", SettingsError, "reverse-DNS"},
      {"id = org..story", SettingsError, "reverse-DNS"},
      {"id = org.example.", SettingsError, "reverse-DNS"},
      {"id = org.2example.story", SettingsError, "reverse-DNS"},
      {"id = org.example/../x", SettingsError, "reverse-DNS"},
      {"id = org.exam ple.x", SettingsError, "reverse-DNS"},
      {"version = 1.0 beta", SettingsError, "version must"},
      {"version = .1", SettingsError, "version must"},
      {"icon = /usr/share/icon.png", SettingsError, "PNG picture inside the game folder"},
      {"icon = resource/img/icon.svg", SettingsError, "PNG picture inside the game folder"},
      {"license = <a href=x>", SettingsError, "SPDX"},
      {"license = CC-BY-4.0, MIT", SettingsError, "SPDX"},
  };
  // Each case parses into fresh settings and notes, so a value or note from one case cannot carry
  // into the next.
  for (const BadLine& c : cases) {
    StorySettings bad;
    std::vector<SettingsNote> badNotes;
    // One error is enough to make the parse return false.
    EXPECT_FALSE(ParseStorySettings(c.text, &bad, &badNotes)) << c.text;
    ASSERT_EQ(badNotes.size(), 1u) << c.text;
    EXPECT_NE(badNotes[0].message.find(c.message), std::string::npos)
        << c.text << ": " << badNotes[0].message;
    // The refused key keeps its default: the folder name falls back, and version, icon and license
    // stay empty.
    EXPECT_EQ(StoryFolderName(bad), "hollowmere") << c.text;
    EXPECT_EQ(bad.version, "") << c.text;
    EXPECT_EQ(bad.icon, "") << c.text;
    EXPECT_EQ(bad.license, "") << c.text;
  }
}

// An empty text, blank lines, or only comments (indented ones too) must give the defaults with no
// notes.
TEST(StorySettings, EmptyOrCommentsOnlyIsTheOldStory) {
  for (const char* text : {"", "\n\n", "# nothing yet\n   # indented comment\n"}) {
    StorySettings s;
    // Setting a value first shows that the parse resets every key to its default instead of
    // filling in only the keys it reads.
    s.language = "xx";  // overwritten by the defaults
    std::vector<SettingsNote> notes;
    EXPECT_TRUE(ParseStorySettings(text, &s, &notes)) << text;
    EXPECT_TRUE(notes.empty()) << text;
    EXPECT_EQ(s.encoding, StoryShiftJis);
    EXPECT_EQ(s.language, "ja");
    EXPECT_EQ(s.font, "");
    EXPECT_EQ(s.fallbackFont, "");
  }
}

// Each bad line is placed second, after a comment and before a valid fallback_font line. This
// checks the reported line number, and that parsing goes on after the bad line.
TEST(StorySettings, EachUnusableLineIsNamedAndTheRestStillCounts) {
  const BadLine cases[] = {
      {"encoding = latin-1", SettingsError, "shift-jis or utf-8"},
      {"encoding =", SettingsError, "no value"},
      {"language = English", SettingsError, "language tag"},
      {"language = e", SettingsError, "language tag"},
      {"language = en_US", SettingsError, "language tag"},
      {"language = en-", SettingsError, "language tag"},
      {"font = /usr/share/fonts/x.ttf", SettingsError, "inside the game folder"},
      {"font = ../x.ttf", SettingsError, "inside the game folder"},
      {"font = C:\\x.ttf", SettingsError, "inside the game folder"},
      {"encoding utf-8", SettingsError, "key = value"},
      {"colour = red", SettingsWarning, "unknown key 'colour'"},
      {"language = \xC3\x28", SettingsError, "not UTF-8"},
      {"language = \x1B[31m", SettingsError, "not UTF-8"},
  };
  for (const BadLine& c : cases) {
    StorySettings s;
    std::vector<SettingsNote> notes;
    const std::string text =
        std::string("# first\n") + c.text + "\nfallback_font = resource/font/x.ttf\n";
    const bool ok = ParseStorySettings(text, &s, &notes);
    // ASSERT rather than EXPECT, so notes[0] is never read when no note was made.
    ASSERT_EQ(notes.size(), 1u) << c.text << "\n" << NotesText(notes);
    EXPECT_EQ(notes[0].line, 2) << c.text;
    EXPECT_EQ(notes[0].kind, c.kind) << c.text;
    EXPECT_NE(notes[0].message.find(c.message), std::string::npos)
        << c.text << ": " << notes[0].message;
    // Only errors make the parse fail. The unknown key "colour" is the one warning case, and there
    // the result is true.
    EXPECT_EQ(ok, c.kind != SettingsError) << c.text;
    // The refused line keeps its key's default; the good line after it counts.
    EXPECT_EQ(s.fallbackFont, "resource/font/x.ttf") << c.text;
    EXPECT_EQ(s.encoding, StoryShiftJis) << c.text;
    EXPECT_EQ(s.language, "ja") << c.text;
    EXPECT_EQ(s.font, "") << c.text;
  }
}

TEST(StorySettings, AKeyGivenTwiceWarnsAndTheLastCounts) {
  StorySettings s;
  std::vector<SettingsNote> notes;
  EXPECT_TRUE(ParseStorySettings("language = ja\nlanguage = en\n", &s, &notes));
  ASSERT_EQ(notes.size(), 1u);
  // The warning points at the second occurrence, and that line's value replaces the first.
  EXPECT_EQ(notes[0].line, 2);
  EXPECT_EQ(notes[0].kind, SettingsWarning);
  EXPECT_EQ(s.language, "en");
}

TEST(StorySettings, OversizedFilesAndValuesAreRefused) {
  StorySettings s;
  std::vector<SettingsNote> notes;
  EXPECT_FALSE(ParseStorySettings(std::string(kMaxStorySettingsBytes + 1, '#'), &s, &notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].line, 0);

  notes.clear();
  // The font value here is 313 characters long. It is refused, and the font stays at its empty
  // default.
  EXPECT_FALSE(
      ParseStorySettings("font = resource/" + std::string(300, 'a') + ".ttf\n", &s, &notes));
  EXPECT_EQ(s.font, "");

  notes.clear();
  std::string many;
  for (int i = 0; i < 600; ++i) many += "# a comment\n";
  many += "language = en\n";
  EXPECT_FALSE(ParseStorySettings(many, &s, &notes));
  EXPECT_EQ(s.language, "ja");  // past the last line read
}

// The accepted cases are a lowercase two- or three-letter primary tag, optionally followed by one
// subtag of at least two characters. Two subtags, uppercase, an empty tag, a trailing hyphen, a
// one-letter subtag and a nine-digit subtag are all refused.
TEST(StorySettings, LanguageTags) {
  const struct {
    const char* tag;
    bool good;
    const char* primary;
  } cases[] = {
      {"ja", true, "ja"},    {"en", true, "en"},      {"fil", true, "fil"},
      {"pt-BR", true, "pt"}, {"zh-Hant", true, "zh"}, {"sr-Latn-RS", false, ""},
      {"EN", false, ""},     {"english", false, ""},  {"", false, ""},
      {"en-", false, ""},    {"en-a", false, ""},     {"en-123456789", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLanguageTag(c.tag), c.good) << c.tag;
    // PrimaryLanguage is only checked for accepted tags; for those it gives the part before the
    // hyphen.
    if (c.good) {
      EXPECT_EQ(PrimaryLanguage(c.tag), c.primary) << c.tag;
    }
  }
}

TEST(StorySettings, TheGameReadsTheFileInItsFolderAndWithoutItKeepsTheDefaults) {
  TemporaryFolder folder;
  ASSERT_TRUE(folder.ok());
  // LoadStorySettings reads story.ini from the current working folder, so the test first moves
  // into the temporary folder.
  WorkingFolderScope inside(folder.path());
  ASSERT_TRUE(inside.ok());

  // There is no story.ini yet, but loading still resets the global storySettings to the defaults,
  // which replaces the "xx".
  storySettings.language = "xx";
  LoadStorySettings();
  EXPECT_EQ(storySettings.encoding, StoryShiftJis);
  EXPECT_EQ(storySettings.language, "ja");

  {
    // The inner block closes the stream before loading, so the bytes are on disk when
    // LoadStorySettings reads them. Binary mode keeps the "\n" line ends exactly as written.
    std::ofstream f(folder.path() + "/story.ini", std::ios::binary);
    f << "encoding = utf-8\nlanguage = ko\nwhatever = 1\n";
  }
  LoadStorySettings();  // the unknown key is ignored
  EXPECT_EQ(storySettings.encoding, StoryUtf8);
  EXPECT_EQ(storySettings.language, "ko");
}

}  // namespace

// The translation tools: which texts of a script are taken out, how a PO file
// is read and written, and a translated script built back, keeping every
// command and refusing a translation that drops an inline command or a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/system_text.h"
#include "script/strings.h"

namespace {

const char* const kSource =
    "#W,0,0\n"
    "#N,0,Guide/ the guide\n"
    "\"Good evening.\"#w\n"
    "#S,3\n"
    "@1Walk with %0.\n"
    "@2Stay\n"
    "  by the gate.\n"
    "@1Leave\n"
    "#P,0,Stranger\n"
    "\n"
    "#N,0,%0\n"
    "So your name is %0.#w\n"
    "\"Good evening.\"#w\n";

TEST(Strings, ExtractTakesLinesOptionsAndNamesWithTheirPlaces) {
  const std::vector<TextUnit> units = ExtractUnits("scripts/text0.txt", kSource);
  struct Want {
    int line;
    std::string text;
  };
  const Want want[] = {{2, "Guide"},
                       {3, "\"Good evening.\"#w"},
                       {5, "Walk with %0."},
                       {6, "Stay\n  by the gate."},
                       {8, "Leave"},
                       {9, "Stranger"},
                       {11, "%0"},
                       {12, "So your name is %0.#w"},
                       {13, "\"Good evening.\"#w"}};
  ASSERT_EQ(units.size(), sizeof want / sizeof want[0]);
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(units[i].line, want[i].line) << i;
    EXPECT_EQ(units[i].text, want[i].text) << i;
  }
}

TEST(Strings, APoFileReadsBackAsItWasWritten) {
  std::vector<PoEntry> entries(3);
  entries[0].id = "\"Good evening.\"#w";
  entries[0].translation =
      "\xE2\x80\x9C"
      "Bonsoir.\xE2\x80\x9D#w";
  entries[0].references = {"scripts/text0.txt:3", "scripts/text0.txt:13"};
  entries[1].id = "Stay\n  by the gate.";
  entries[1].translation = "Rester\n  au portail.";
  entries[1].fuzzy = true;
  entries[2].context = "scripts/text0.txt:13";
  entries[2].id = "back\\slash \"quoted\"\ttab";
  const std::string po = FormatPo(entries, "Content-Type: text/plain; charset=UTF-8\n");
  Diagnostics diagnostics;
  const std::vector<PoEntry> back = ParsePo(po, "x.po", diagnostics);
  EXPECT_TRUE(diagnostics.empty());
  ASSERT_EQ(back.size(), 3u) << po;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].id, entries[i].id);
    EXPECT_EQ(back[i].context, entries[i].context);
    EXPECT_EQ(back[i].translation, entries[i].translation);
    EXPECT_EQ(back[i].references, entries[i].references);
    EXPECT_EQ(back[i].fuzzy, entries[i].fuzzy);
  }
}

PoEntry Entry(const std::string& id, const std::string& translation,
              const std::string& context = "") {
  PoEntry e;
  e.id = id;
  e.translation = translation;
  e.context = context;
  return e;
}

TEST(Strings, BuildReplacesEachTextAndKeepsEverythingElse) {
  const std::vector<PoEntry> entries = {
      Entry("Guide", "Guida"),
      Entry("\"Good evening.\"#w", "\"Buonasera.\"#w"),
      Entry("\"Good evening.\"#w", "\"Buonasera di nuovo.\"#w", "scripts/text0.txt:13"),
      Entry("Walk with %0.", "Cammina con %0."),
      Entry("Stay\n  by the gate.", "Resta\n  al cancello."),
      Entry("Stranger", "Straniero"),
      // A dropped inline command: the source stays.
      Entry("So your name is %0.#w", "Ti chiami %0."),
      Entry("Leave", "Vai ora"),
      Entry("No longer in the story", "Non piu"),
  };
  TranslationReport report;
  Diagnostics diagnostics;
  const std::string out =
      TranslateSource("scripts/text0.txt", kSource, entries, report, diagnostics);
  EXPECT_EQ(out,
            "#W,0,0\n"
            "#N,0,Guida/ the guide\n"
            "\"Buonasera.\"#w\n"
            "#S,3\n"
            "@1Cammina con %0.\n"
            "@2Resta\n"
            "  al cancello.\n"
            "@1Vai ora\n"
            "#P,0,Straniero\n"
            "\n"
            "#N,0,%0\n"
            "So your name is %0.#w\n"
            "\"Buonasera di nuovo.\"#w\n");
  EXPECT_EQ(report.units, 9);
  EXPECT_EQ(report.untranslated, 2);  // %0 has no entry; line 12 was refused
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].line, 12);
  EXPECT_EQ(CountStale(ExtractUnits("scripts/text0.txt", kSource), entries), 1);
}

// Ruby and colour spans are part of their line's text: the translator sees them in the
// msgid, moves or drops them, and a translation whose spans the game could not read keeps
// the source line.
TEST(Strings, SpansStayInTheTextForTheTranslatorToMove) {
  const std::string source =
      "{\xE6\xB9\x96\xE7\x95\x94|\xE3\x81\x93\xE3\x81\xAF\xE3\x82\x93}"
      "\xE3\x81\xAB{color=ffd080|\xE7\x81\xAF\xE3\x82\x8A}\xE3\x80\x82#w\n"
      "The {color=ff0000|red} door.#w\n";
  const std::vector<TextUnit> units = ExtractUnits("scripts/text0.txt", source);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].text, source.substr(0, source.find('\n')));
  EXPECT_EQ(units[1].text, "The {color=ff0000|red} door.#w");
  const std::vector<PoEntry> entries = {
      Entry(units[0].text, "A {color=ffd080|light} by the {lakeside|LAYK-side}.#w"),
      Entry(units[1].text, "La porte {color=ff0000|rouge.#w"),
  };
  TranslationReport report;
  Diagnostics diagnostics;
  const std::string out =
      TranslateSource("scripts/text0.txt", source, entries, report, diagnostics);
  EXPECT_EQ(out,
            "A {color=ffd080|light} by the {lakeside|LAYK-side}.#w\n"
            "The {color=ff0000|red} door.#w\n");
  EXPECT_EQ(report.untranslated, 1);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].line, 2);
  EXPECT_NE(diagnostics[0].message.find("not closed"), std::string::npos) << diagnostics[0].message;
}

TEST(Strings, UpdatingKeepsTranslationsAndMarksWhatLeftTheStoryObsolete) {
  const std::vector<PoEntry> old = {Entry("Guide", "Guida"), Entry("Gone line#w", "Via#w"),
                                    Entry("Leave", "")};
  const std::vector<PoEntry> merged = MergeUnits(ExtractUnits("scripts/text0.txt", kSource), old);
  int obsolete = 0;
  for (const PoEntry& e : merged) {
    if (e.id == "Guide") {
      EXPECT_EQ(e.translation, "Guida");
      EXPECT_EQ(e.references, (std::vector<std::string>{"scripts/text0.txt:2"}));
    }
    if (e.id == "\"Good evening.\"#w") {
      EXPECT_EQ(e.references.size(), 2u);  // one entry for both places
    }
    if (e.obsolete) {
      ++obsolete;
      EXPECT_EQ(e.id, "Gone line#w");
    }
  }
  EXPECT_EQ(obsolete, 1);
}

// The game's own texts go with the story's: one entry each, keyed by its
// name ("system:MenuSave"), in the story's language with the English noted
// for a Japanese story, after the story's entries; a translation stays
// while its text does, and a kept entry is not stale.
TEST(Strings, TheGamesOwnTextsAreEntriesOfTheirOwnAfterTheStorys) {
  const std::vector<TextUnit> ja = SystemTextUnits("ja");
  const std::vector<TextUnit> en = SystemTextUnits("en-GB");
  // Every text but those that are empty (nothing to translate).
  EXPECT_GT(ja.size(), static_cast<size_t>(SystemTextCount) - 3);
  auto keyed = [](const std::vector<TextUnit>& units, const std::string& key) {
    const auto at =
        std::find_if(units.begin(), units.end(), [&](const TextUnit& u) { return u.key == key; });
    return at == units.end() ? TextUnit() : *at;
  };
  EXPECT_EQ(keyed(ja, "system:MenuSave").text, "セーブ");
  EXPECT_EQ(keyed(ja, "system:MenuSave").note, "English: Save");
  EXPECT_EQ(keyed(en, "system:MenuSave").text, "Save");
  EXPECT_EQ(keyed(en, "system:MenuSave").note, "");
  EXPECT_EQ(keyed(ja, "system:TableTotal").text, SystemTextUtf8(SystemJapanese, TextTableTotal));

  std::vector<TextUnit> units = ExtractUnits("scripts/text0.txt", kSource);
  const size_t story = units.size();
  units.insert(units.end(), ja.begin(), ja.end());
  PoEntry kept = Entry("セーブ", "Sauvegarder");
  kept.context = "system:MenuSave";
  PoEntry changed = Entry("古いロード", "Charger");  // the table's text is another now
  changed.context = "system:MenuLoad";
  PoEntry sameTextElsewhere = Entry("セーブ", "Enregistrer");  // no context: a story text
  const std::vector<PoEntry> merged = MergeUnits(units, {kept, changed, sameTextElsewhere});
  int systemEntries = 0;
  bool storyEntryAfterSystem = false;
  int obsolete = 0;
  for (const PoEntry& e : merged) {
    if (e.obsolete) {
      // The changed text, and the story text the story no longer holds.
      EXPECT_TRUE(e.context == "system:MenuLoad" || (e.context.empty() && e.id == "セーブ"))
          << e.context << " " << e.id;
      ++obsolete;
      continue;
    }
    if (e.context.rfind("system:", 0) == 0) {
      ++systemEntries;
      EXPECT_EQ(e.references, (std::vector<std::string>{e.context}));
      if (e.context == "system:MenuSave") {
        EXPECT_EQ(e.translation, "Sauvegarder");
      }
      if (e.context == "system:MenuLoad") {
        EXPECT_EQ(e.translation, "");
      }
    } else if (systemEntries > 0) {
      storyEntryAfterSystem = true;
    }
  }
  EXPECT_EQ(systemEntries, static_cast<int>(ja.size()));
  EXPECT_EQ(obsolete, 2);
  EXPECT_FALSE(storyEntryAfterSystem);
  // The kept entry is in use; the changed one and the story-text one are not.
  EXPECT_EQ(CountStale(units, {kept, changed, sameTextElsewhere}), 2);
  EXPECT_GT(story, 0u);
}

}  // namespace

// Translating a story: its translatable texts taken out into gettext PO files,
// and a translated story built back from one.
//
// A unit is one text of a script source (UTF-8): a text line as written, its
// inline commands (#w) and name references (%0) included; a choice option
// without its @1/@2 (a two-row option is one text, its rows joined by a line
// break); a speaker name of #N,0,NAME, and the name #P,0,NAME gives. An entry's msgid is the
// unit's text, its "#:" reference the source file and line. The same text
// met twice is one entry with both references; an entry with msgctxt
// "FILE.txt:LINE" applies to that place alone and wins there over one
// without. The game's own texts are entries with msgctxt "system:KEY".
#pragma once
#include <map>
#include <string>
#include <vector>

#include "script/diagnostics.h"

struct TextUnit {
  std::string file;            // the source's file name, "text0.txt"
  int line = 0;                // 1-based
  std::string text;            // as written
  std::string prefix, suffix;  // what stays around it in the line ("@1", "#N,0," / "/ ...")
  int rows = 1;                // 2 for a two-row option (its text holds one line break)
  // A text of the game's own ("system:TitleMorning"): its place, and the
  // msgctxt of its entry; "" for a text of the story.
  std::string key;
  std::string note;  // a note for the translator ("#." in the PO file)
};

// The units of one source text, in line order.
std::vector<TextUnit> ExtractUnits(const std::string& fileName, const std::string& utf8);
// The texts the game itself shows (its menus, prompts, notes, help), one unit
// each, keyed "system:KEY", as the table of the story's language writes them
// (Japanese for "ja", else English); each entry notes the English text too.
std::vector<TextUnit> SystemTextUnits(const std::string& storyLanguage);

struct PoEntry {
  std::string context;  // msgctxt, "" when none
  std::string id;
  std::string translation;  // msgstr, "" when not translated
  std::vector<std::string> references;
  std::vector<std::string> comments;  // "#." and "# " lines, kept as they are
  bool fuzzy = false;
  bool obsolete = false;  // "#~": no longer in the story
};

// Parses a PO file's text; malformed lines are reported against `path`.
std::vector<PoEntry> ParsePo(const std::string& text, const std::string& path, Diagnostics& out);
// Writes entries as a PO file (with a header entry first when `header` is not empty).
std::string FormatPo(const std::vector<PoEntry>& entries, const std::string& header);

// The entries for a story's units, merged with an existing translation: kept
// translations stay, entries whose text left the story are marked obsolete.
std::vector<PoEntry> MergeUnits(const std::vector<TextUnit>& units,
                                const std::vector<PoEntry>& existing);

struct TranslationReport {
  int units = 0;
  int untranslated = 0;  // no translation (or a fuzzy one): the source text is kept
  int stale = 0;         // entries whose text is no longer in the story
};

// The source text translated line by line: each unit replaced by its
// translation. A translation whose inline commands or name references differ
// from its source's is an error (the source is kept).
std::string TranslateSource(const std::string& fileName, const std::string& utf8,
                            const std::vector<PoEntry>& entries, TranslationReport& report,
                            Diagnostics& out);
// Entries that match no unit of the story.
int CountStale(const std::vector<TextUnit>& units, const std::vector<PoEntry>& entries);

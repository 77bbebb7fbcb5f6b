/*
 * Extracts the translatable texts of UTF-8 story sources and of the game's system table as
 * TextUnits, keeps a gettext PO file in step with them, and writes translations back into the
 * sources. ExtractUnits reads line by line: speaker and slot names from #N,0, and #P,0, option
 * rows after #S, and plain lines. MergeUnits combines fresh units with the entries ParsePo read,
 * and FormatPo writes the result. TranslateSource finds each unit's entry by place or by text
 * alone, and replaces a line only when its translation keeps the source's command, name
 * references, markup and rows. Place, a system key or else FILE:LINE, is the shared key.
 */
#include "script/strings.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/system_text.h"
#include "core/text_markup.h"

namespace {

// Drops a leading byte-order mark and any CR before an LF, so CR LF and LF files split alike. A
// final break makes no empty last line, but blank lines inside are kept, so an index is always the
// line number minus one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > i && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(i, end - i));
    i = next;
  }
  return lines;
}

// Whether a text holds anything to translate: more than blanks and name references.
bool Translatable(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A '%' followed by a digit is a name reference and is skipped: "%1 " has nothing to
    // translate, while "%1 says" does.
    if (c == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      ++i;
      continue;
    }
    if (c == '#') return false;  // what follows is a command
    if (c != ' ' && c != '\t') return true;
  }
  return false;
}

// What a translation must keep of its source: the inline command ending the
// line (from its '#') and the name references, in any order.
std::string InlineCommand(const std::string& text) {
  // Everything from the first '#' on; empty when there is no '#'.
  const size_t hash = text.find('#');
  return hash == std::string::npos ? std::string() : text.substr(hash);
}
std::multiset<std::string> NameReferences(const std::string& text) {
  std::multiset<std::string> refs;
  // Only the text before the first '#' is searched: find gives npos when there is none, and min
  // caps the end at the text's size. A multiset, so "%1 and %1" needs both references kept.
  const size_t end = std::min(text.size(), text.find('#'));
  for (size_t i = 0; i + 1 < end; ++i)
    if (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] <= '9') refs.insert(text.substr(i, 2));
  return refs;
}

// Escapes only quote, backslash, newline and tab; every other byte, CR included, is written as it
// is.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// The string of a quoted PO token; false when it is not one.
bool Unquote(const std::string& token, std::string* out) {
  // Takes what lies between the first and last quote on the line, so anything outside them is
  // ignored, and a lone quote fails. Only \n and \t become control characters; any other escaped
  // character stands for itself. The result is appended to *out.
  size_t b = token.find('"');
  size_t e = token.rfind('"');
  if (b == std::string::npos || e == b) return false;
  for (size_t i = b + 1; i < e; ++i) {
    char c = token[i];
    if (c == '\\' && i + 1 < e) {
      c = token[++i];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
    }
    *out += c;
  }
  return true;
}

// Starts the keys of the game's own texts, which set them apart from the story's.
constexpr const char* kSystemPrefix = "system:";

// The context of a unit's entry: its system key, else FILE:LINE, such as "scene01:12".
std::string Place(const TextUnit& u) {
  if (!u.key.empty()) return u.key;
  return u.file + ":" + std::to_string(u.line);
}

// An entry for this unit's own place wins at once. Otherwise the first entry with the same text
// and no context is used, else null. Obsolete entries never match.
const PoEntry* Find(const std::vector<PoEntry>& entries, const TextUnit& u) {
  const PoEntry* plain = nullptr;
  for (const PoEntry& e : entries) {
    if (e.obsolete || e.id != u.text) continue;
    if (e.context == Place(u)) return &e;
    if (e.context.empty() && !plain) plain = &e;
  }
  return plain;
}

}  // namespace

std::vector<TextUnit> ExtractUnits(const std::string& fileName, const std::string& utf8) {
  std::vector<TextUnit> units;
  const std::vector<std::string> lines = SplitLines(utf8);
  int options = 0;  // option lines still to come after #S
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    TextUnit u;
    u.file = fileName;
    // Counted from 1 over all lines, blank ones included, so that TranslateSource can index its
    // own split lines with line - 1.
    u.line = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    if (line[0] == '#') {
      options = 0;
      // Clamped to 0..5: "#S,9" gives 5 and a non-number gives 0. Any other command ends the
      // options.
      if (line.compare(0, 3, "#S,") == 0)
        options = std::max(0, std::min(5, atoi(line.c_str() + 3)));
      // A speaker's name (#N,0,NAME) and the name the script gives slot 2 (#P,0,NAME).
      if (line.compare(0, 5, "#N,0,") == 0 || line.compare(0, 5, "#P,0,") == 0) {
        // The name ends at the next ',' or '/', which is kept in the suffix: "#N,0,Ann/x" gives
        // the text "Ann" and the suffix "/x". An empty name makes no unit.
        const size_t end = line.find_first_of(",/", 5);
        u.prefix = line.substr(0, 5);
        u.text = line.substr(5, end == std::string::npos ? std::string::npos : end - 5);
        u.suffix = end == std::string::npos ? std::string() : line.substr(end);
        if (!u.text.empty()) units.push_back(u);
      }
      continue;
    }
    // Each @1 or @2 line uses up one of the #S count. A blank line passes without ending the
    // options; any other line ends them.
    if (options > 0 && line.size() >= 2 && line[0] == '@' && (line[1] == '1' || line[1] == '2')) {
      --options;
      u.prefix = line.substr(0, 2);
      u.text = line.substr(2);
      // A two-row option is one text: its rows joined by a line break.
      if (line[1] == '2' && i + 1 < lines.size()) {
        u.text += "\n" + lines[i + 1];
        u.rows = 2;
        // Skips the second row so it is not read again as a plain line. A @2 on the last line
        // stays one row.
        ++i;
      }
      if (Translatable(u.text)) units.push_back(u);
      continue;
    }
    options = 0;
    // A plain line has no prefix or suffix; its inline command stays part of the text.
    u.text = line;
    if (Translatable(u.text)) units.push_back(u);
  }
  return units;
}

std::vector<PoEntry> ParsePo(const std::string& text, const std::string& path, Diagnostics& out) {
  std::vector<PoEntry> entries;
  PoEntry current;
  std::string* field = nullptr;  // where a continuation string goes
  bool started = false;
  // Keeps the entry only if a keyword line started it and its msgid or msgctxt is non-empty, so
  // the header, with its empty msgid, is dropped. Then it resets everything for the next entry.
  auto finish = [&]() {
    if (started && !(current.id.empty() && current.context.empty())) entries.push_back(current);
    current = PoEntry{};
    field = nullptr;
    started = false;
  };
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    bool obsolete = false;
    // The "#~" marker and one space are removed, and the rest is read as a normal line that marks
    // its entry obsolete.
    if (line.compare(0, 2, "#~") == 0) {
      obsolete = true;
      line = line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2);
    }
    if (line.empty()) {
      finish();
      continue;
    }
    const int lineNo = static_cast<int>(n) + 1;
    if (line[0] == '#' && !obsolete) {
      // A comment after msgstr starts the next entry.
      if (field == &current.translation) finish();
      // References are split at spaces.
      if (line.compare(0, 2, "#:") == 0) {
        std::string rest = line.substr(2);
        size_t p = 0;
        while (p < rest.size()) {
          while (p < rest.size() && rest[p] == ' ') ++p;
          size_t e = rest.find(' ', p);
          if (e == std::string::npos) e = rest.size();
          if (e > p) current.references.push_back(rest.substr(p, e - p));
          p = e;
        }
      } else if (line.compare(0, 2, "#,") == 0) {
        if (line.find("fuzzy") != std::string::npos) current.fuzzy = true;
      } else {
        current.comments.push_back(line);
      }
      continue;
    }
    std::string value;
    std::string* target = nullptr;
    // A msgctxt or msgid that follows a msgstr begins a new entry, so entries need no blank line
    // between them.
    if (line.compare(0, 7, "msgctxt") == 0) {
      if (field == &current.translation) finish();
      target = &current.context;
    } else if (line.compare(0, 12, "msgid_plural") == 0) {
      target = nullptr;
      field = nullptr;
      continue;
    } else if (line.compare(0, 5, "msgid") == 0) {
      if (field == &current.translation) finish();
      target = &current.id;
    } else if (line.compare(0, 6, "msgstr") == 0) {
      target = &current.translation;
    } else if (line[0] == '"') {
      // A continuation string is appended to the field that the last keyword set.
      if (!field || !Unquote(line, field)) AddError(out, path, lineNo, 1, "a string out of place");
      continue;
    } else {
      AddError(out, path, lineNo, 1, "not a line of a PO file");
      continue;
    }
    if (!Unquote(line, &value)) {
      AddError(out, path, lineNo, 1, "expected a quoted string");
      continue;
    }
    started = true;
    // An entry is obsolete if any of its keyword lines was.
    current.obsolete = current.obsolete || obsolete;
    *target = value;
    field = target;
  }
  finish();
  return entries;
}

std::string FormatPo(const std::vector<PoEntry>& entries, const std::string& header) {
  std::string out;
  // The header goes in as the empty msgid's msgstr, and only when one is given.
  if (!header.empty()) out += "msgid \"\"\nmsgstr " + Quote(header) + "\n\n";
  for (const PoEntry& e : entries) {
    // Only keyword lines get '#~ '; comments and the fuzzy flag of an obsolete entry are written
    // plain.
    const std::string pre = e.obsolete ? "#~ " : "";
    for (const std::string& c : e.comments) out += c + "\n";
    // References wrap before 79 characters, but each line takes at least one. Obsolete entries
    // write none.
    if (!e.references.empty() && !e.obsolete) {
      std::string line = "#:";
      for (const std::string& r : e.references) {
        if (line.size() + r.size() + 1 > 79 && line != "#:") {
          out += line + "\n";
          line = "#:";
        }
        line += " " + r;
      }
      out += line + "\n";
    }
    if (e.fuzzy) out += "#, fuzzy\n";
    if (!e.context.empty()) out += pre + "msgctxt " + Quote(e.context) + "\n";
    out += pre + "msgid " + Quote(e.id) + "\n";
    out += pre + "msgstr " + Quote(e.translation) + "\n\n";
  }
  return out;
}

// The result lists context-bound story entries first, then context-free ones, then system texts,
// then obsolete ones.
std::vector<PoEntry> MergeUnits(const std::vector<TextUnit>& units,
                                const std::vector<PoEntry>& existing) {
  std::vector<PoEntry> merged;
  std::set<std::string> places;
  // A unit's place and text joined by a line break: the key that context-bound entries must match
  // to stay.
  for (const TextUnit& u : units) places.insert(Place(u) + "\n" + u.text);
  // Entries for one place only stay while that place holds their text.
  for (const PoEntry& e : existing)
    if (!e.obsolete && !e.context.empty() && e.context.rfind(kSystemPrefix, 0) != 0 &&
        places.count(e.context + "\n" + e.id))
      merged.push_back(e);
  // A kept entry's references shrink to its one place.
  for (PoEntry& e : merged) e.references = {e.context};
  // The game's own texts, after the story's: always an entry of their own
  // place, translated as before while their text is the same.
  std::vector<PoEntry> system;
  for (const TextUnit& u : units) {
    if (u.key.empty()) continue;
    PoEntry e;
    e.context = u.key;
    e.id = u.text;
    e.references = {u.key};
    if (!u.note.empty()) e.comments = {"#. " + u.note};
    // Only an entry with the same key and the same text passes on its translation, so a changed
    // system text starts untranslated.
    for (const PoEntry& old : existing) {
      if (old.obsolete || old.context != u.key || old.id != u.text) continue;
      e.translation = old.translation;
      e.fuzzy = old.fuzzy;
      break;
    }
    system.push_back(e);
  }
  std::vector<PoEntry> plain;
  // Story texts without a context become one entry per distinct text, listing each place it
  // occurs. "Yes" at scene01:4 and at scene02:9 gives one entry with both references.
  for (const TextUnit& u : units) {
    if (!u.key.empty()) continue;
    auto it =
        std::find_if(plain.begin(), plain.end(), [&](const PoEntry& p) { return p.id == u.text; });
    if (it == plain.end()) {
      PoEntry e;
      e.id = u.text;
      // The first existing context-free entry with this text gives its translation, fuzzy flag and
      // comments, even if it is marked obsolete.
      for (const PoEntry& old : existing) {
        if (!old.context.empty() || old.id != u.text) continue;
        e.translation = old.translation;
        e.fuzzy = old.fuzzy;
        e.comments = old.comments;
        break;
      }
      plain.push_back(e);
      it = plain.end() - 1;
    }
    it->references.push_back(Place(u));
  }
  merged.insert(merged.end(), plain.begin(), plain.end());
  merged.insert(merged.end(), system.begin(), system.end());
  // What the story no longer holds is kept, marked obsolete, when it was translated.
  for (const PoEntry& old : existing) {
    if (old.translation.empty()) continue;
    const bool present = std::any_of(merged.begin(), merged.end(), [&](const PoEntry& m) {
      return m.id == old.id && m.context == old.context;
    });
    if (present) continue;
    PoEntry gone = old;
    gone.obsolete = true;
    gone.references.clear();
    merged.push_back(gone);
  }
  return merged;
}

// Counts the entries no unit would use: every obsolete one, and each whose text occurs at no place
// it applies to. A context-bound entry needs its exact place.
int CountStale(const std::vector<TextUnit>& units, const std::vector<PoEntry>& entries) {
  int stale = 0;
  for (const PoEntry& e : entries) {
    if (e.obsolete) {
      ++stale;
      continue;
    }
    const bool used = std::any_of(units.begin(), units.end(), [&](const TextUnit& u) {
      // An entry without a context is for the story's texts alone.
      return u.text == e.id && (e.context.empty() ? u.key.empty() : e.context == Place(u));
    });
    if (!used) ++stale;
  }
  return stale;
}

std::string TranslateSource(const std::string& fileName, const std::string& utf8,
                            const std::vector<PoEntry>& entries, TranslationReport& report,
                            Diagnostics& out) {
  // Lines are replaced by index and the rest copied. The result ends every line with LF and has no
  // byte-order mark or CR.
  std::vector<std::string> lines = SplitLines(utf8);
  for (const TextUnit& u : ExtractUnits(fileName, utf8)) {
    ++report.units;
    const PoEntry* e = Find(entries, u);
    // A missing, empty or fuzzy translation leaves the source line as it is.
    if (!e || e->translation.empty() || e->fuzzy) {
      ++report.untranslated;
      continue;
    }
    const std::string& t = e->translation;
    // The inline command must match byte for byte, and name references only as a multiset, so "%1
    // met %2" may become "%2 met %1".
    if (InlineCommand(t) != InlineCommand(u.text) || NameReferences(t) != NameReferences(u.text)) {
      AddError(out, fileName, u.line, 1,
               "the translation must keep the source's inline command (" +
                   (InlineCommand(u.text).empty() ? std::string("none") : InlineCommand(u.text)) +
                   ") and name references; the source is kept");
      ++report.untranslated;
      continue;
    }
    // Markup is checked only for plain lines, on the text before '#'. A translation is refused
    // only if its source had no markup problem of its own.
    const MarkupProblem markup = FindMarkupProblem(t.substr(0, t.find('#')), false);
    if (u.prefix.empty() && !markup.message.empty() &&
        FindMarkupProblem(u.text.substr(0, u.text.find('#')), false).message.empty()) {
      AddError(out, fileName, u.line, 1,
               "the translation's markup: " + markup.message + "; the source is kept");
      ++report.untranslated;
      continue;
    }
    // ExtractUnits would end the name at such a character when the translated source is read
    // again.
    if (u.prefix == "#N,0," && t.find_first_of(",/") != std::string::npos) {
      AddError(out, fileName, u.line, 1,
               "a speaker's name cannot hold ',' or '/'; the source is kept");
      ++report.untranslated;
      continue;
    }
    // One more than the number of line breaks: a plain unit needs none, a two-row option exactly
    // one.
    const size_t rows = 1 + static_cast<size_t>(std::count(t.begin(), t.end(), '\n'));
    if (rows != static_cast<size_t>(u.rows)) {
      AddError(out, fileName, u.line, 1,
               u.rows == 2 ? "a two-row option's translation has two rows (one line break); "
                             "the source is kept"
                           : "a translation is one line; the source is kept");
      ++report.untranslated;
      continue;
    }
    const size_t at = static_cast<size_t>(u.line - 1);
    if (u.rows == 2) {
      const size_t nl = t.find('\n');
      // The first row goes after the @2 prefix, and the second row over the line that follows.
      lines[at] = u.prefix + t.substr(0, nl);
      if (at + 1 < lines.size()) lines[at + 1] = t.substr(nl + 1);
    } else {
      // Prefix and suffix rebuild the command around a name: "#N,0," + "Anne" + "/x".
      lines[at] = u.prefix + t + u.suffix;
    }
  }
  std::string result;
  for (const std::string& l : lines) result += l + "\n";
  return result;
}

std::vector<TextUnit> SystemTextUnits(const std::string& storyLanguage) {
  // One unit per system text id, in the story's language, with line i + 1 and the key "system:"
  // plus the text's key.
  const SystemLanguage own = SystemLanguageFor(storyLanguage.c_str());
  std::vector<TextUnit> units;
  for (int i = 0; i < SystemTextCount; ++i) {
    const SystemTextId id = static_cast<SystemTextId>(i);
    TextUnit u;
    u.file = "system";
    u.line = i + 1;
    u.key = std::string(kSystemPrefix) + SystemTextKey(id);
    u.text = SystemTextUtf8(own, id);
    // What an English reader of the table sees, noted for the translator.
    if (own != SystemEnglish) {
      std::string english = SystemTextUtf8(SystemEnglish, id);
      for (char& c : english) c = c == '\t' || c == '\n' ? ' ' : c;  // one comment line
      u.note = "English: " + english;
    }
    // A text that is empty in the story's language is skipped, note and all.
    if (u.text.empty()) continue;
    units.push_back(u);
  }
  return units;
}

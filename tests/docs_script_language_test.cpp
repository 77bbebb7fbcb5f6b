// The script language reference (docs/script-language.md) against the command table and the
// story template: every command the table holds has its section under its heading, no
// section names a command that does not exist, the list of commands is the table's, and
// every example marked as the template's is in it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/command_table.h"
#include "script/command_list.h"

namespace {

// Reads a whole file in binary. A missing file gives an empty string, which the tests catch by
// asserting that the lines are not empty.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits on '\n' and drops one trailing '\r' per line, so a file with CRLF ends compares the same
// as one with LF ends. A final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The reference is found through a source-folder macro that the build must define.
const std::string kDoc = std::string(HOLLOWMERE_SOURCE_DIR) + "/docs/script-language.md";

TEST(DocsScriptLanguage, EveryCommandHasItsSectionAndNoOther) {
  const std::vector<std::string> doc = Lines(ReadText(kDoc));
  ASSERT_FALSE(doc.empty()) << kDoc;
  std::set<unsigned char> documented;
  for (const std::string& line : doc) {
    // A command section heading starts "### `#" followed by the command character at index 6.
    // Other headings and other lines are skipped.
    if (line.compare(0, 6, "### `#") != 0 || line.size() < 7) continue;
    const unsigned char c = static_cast<unsigned char>(line[6]);
    const CommandRule* rule = FindCommand(c);
    if (rule == nullptr) {
      ADD_FAILURE() << "the reference has a section for '#" << c
                    << "', which the command table does not hold";
      continue;
    }
    // The whole heading must match exactly. For example, a command 'x' with heading H must read
    // "### `#x` — H".
    EXPECT_EQ(line, std::string("### `#") + rule->character + "` — " + rule->heading);
    documented.insert(c);
  }
  // The reverse check: every entry from CommandTableBegin to CommandTableEnd must have been seen
  // as a section above.
  for (const CommandRule* c = CommandTableBegin(); c != CommandTableEnd(); ++c) {
    EXPECT_TRUE(documented.count(static_cast<unsigned char>(c->character)))
        << "command '#" << c->character << "' has no section in " << kDoc;
  }
}

TEST(DocsScriptLanguage, CommandListIsTheTable) {
  const std::vector<std::string> doc = Lines(ReadText(kDoc));
  const std::vector<std::string> want = Lines(CommandListMarkdown());
  ASSERT_FALSE(want.empty());
  // Finds the first line of the reference equal to the table's header line. It then collects the
  // lines starting with '|' after it, stopping at a blank line or a line that is not part of the
  // table.
  size_t at = 0;
  while (at < doc.size() && doc[at] != want[0]) ++at;
  ASSERT_LT(at, doc.size()) << "no command list (" << want[0] << ") in " << kDoc;
  std::string found;
  for (size_t k = at; k < doc.size() && !doc[k].empty() && doc[k][0] == '|'; ++k) {
    found += doc[k] + "\n";
  }
  // found ends each line with "\n", so it only equals CommandListMarkdown when that output ends
  // every line, the last one included, with a newline.
  EXPECT_EQ(found, CommandListMarkdown())
      << "the command list in " << kDoc
      << " differs from the command table; `hollowmere-script commands` prints it";
}

TEST(DocsScriptLanguage, TemplateExamplesAreInTheTemplate) {
  const std::string folder = std::string(HOLLOWMERE_SOURCE_DIR) + "/story/template/scripts";
  std::set<std::string> templateLines;
  // If the template folder cannot be opened, the set stays empty and the next ASSERT fails.
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      // Only files ending in ".txt" with at least one character before the extension are read. All
      // their lines go into one set, so an example may come from any template file.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
        for (const std::string& l : Lines(ReadText(folder + "/" + name))) templateLines.insert(l);
      }
    }
    closedir(d);
  }
  ASSERT_FALSE(templateLines.empty()) << folder;
  bool inExample = false;
  int checked = 0;
  for (const std::string& line : Lines(ReadText(kDoc))) {
    // Examples are indented when they sit in a list item.
    const size_t first = line.find_first_not_of(' ');
    const std::string text = first == std::string::npos ? std::string() : line.substr(first);
    // A fence outside an example opens one only when it is exactly "```hollowmere"; any fence
    // inside an example closes it. Other fenced blocks, and their closing fences, are never
    // checked.
    if (text.compare(0, 3, "```") == 0) {
      inExample = !inExample && text == "```hollowmere";
      continue;
    }
    if (!inExample) continue;
    // Blank lines inside an example count too; after trimming they become empty strings, which
    // must also occur in the template.
    ++checked;
    EXPECT_TRUE(templateLines.count(text)) << "example line not in the template: " << text;
  }
  // More than ten checked lines are required, so a reference that loses its examples or their
  // fence tag fails instead of passing with nothing checked.
  EXPECT_GT(checked, 10);
}

}  // namespace

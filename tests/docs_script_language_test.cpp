// The script language reference (docs/script-language.md) against the interpreter and the
// story template: every command the interpreter knows has its section, no section names a
// command that does not exist, and every example marked as the template's is in it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/commands.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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

const std::string kDoc = std::string(HOLLOWMERE_SOURCE_DIR) + "/docs/script-language.md";

TEST(DocsScriptLanguage, EveryCommandHasItsSectionAndNoOther) {
  const std::vector<std::string> doc = Lines(ReadText(kDoc));
  ASSERT_FALSE(doc.empty()) << kDoc;
  std::set<unsigned char> documented;
  for (const std::string& line : doc) {
    if (line.compare(0, 6, "### `#") != 0 || line.size() < 7) continue;
    const unsigned char c = static_cast<unsigned char>(line[6]);
    EXPECT_TRUE(IsScriptCommand(c))
        << "the reference has a section for '#" << c << "', which the interpreter does not know";
    documented.insert(c);
  }
  int known = 0;
  for (int c = 0; c < 256; ++c) {
    if (!IsScriptCommand(static_cast<unsigned char>(c))) continue;
    ++known;
    EXPECT_TRUE(documented.count(static_cast<unsigned char>(c)))
        << "command '#" << static_cast<char>(c) << "' has no section in " << kDoc;
  }
  EXPECT_GT(known, 0);
}

TEST(DocsScriptLanguage, TemplateExamplesAreInTheTemplate) {
  const std::string folder = std::string(HOLLOWMERE_SOURCE_DIR) + "/story/template/scripts";
  std::set<std::string> templateLines;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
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
    if (text.compare(0, 3, "```") == 0) {
      inExample = !inExample && text == "```hollowmere";
      continue;
    }
    if (!inExample) continue;
    ++checked;
    EXPECT_TRUE(templateLines.count(text)) << "example line not in the template: " << text;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace

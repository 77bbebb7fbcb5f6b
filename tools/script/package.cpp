// The packages of an author's story: its identity, the texts that describe it, and the
// Debian package and Windows zip written from its game folder.
#include "script/package.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/command_line.h"
#include "script/package_files.h"
#include "script/zip_writer.h"

namespace {

constexpr int kMaxDepth = 12;
constexpr int kMaxFiles = 20000;
constexpr unsigned long long kMaxFileBytes = 512ull * 1024 * 1024;

// Lowers ASCII letters only. Bytes outside A–Z, UTF-8 included, pass unchanged, so "Snow_Story"
// becomes "snow_story".
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Strips only spaces and tabs from both ends; an all-blank string gives "".
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A man page's text: a backslash doubled, and a leading '.' or '\'' kept from reading as
// a request.
std::string RoffEscaped(const std::string& s) {
  // Each '-' also becomes "\-", the roff escape for a minus sign. The check for a leading '.' or
  // quote runs on the escaped text, so it sees the first character roff will read.
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// What the story says it is: its summary, or a line made of its title.
std::string SummaryOf(const PackageIdentity& p) {
  // An empty summary gives the fixed phrase "A visual novel", which DebianControlText then trims
  // to "visual novel".
  return p.summary.empty() ? "A visual novel" : p.summary;
}

// Formats t as a UTC calendar date, YYYY-MM-DD, for the metainfo release and the man page header;
// the 32-byte buffer holds it with room to spare.
std::string NowIso(time_t t) {
  char text[32];
  struct tm parts {};
#ifdef _WIN32
  gmtime_s(&parts, &t);
#else
  gmtime_r(&t, &parts);
#endif
  strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// The packages' time: SOURCE_DATE_EPOCH when set (a reproducible build), else now.
time_t PackageTime() {
  // Only a whole positive decimal counts. "1700000000" is used, while "", "17x" or "0" fall back
  // to the clock, so a malformed value never stops packaging.
  const char* epoch = getenv("SOURCE_DATE_EPOCH");
  if (epoch && epoch[0]) {
    char* end = nullptr;
    const long long v = strtoll(epoch, &end, 10);
    if (end && *end == '\0' && v > 0) return static_cast<time_t>(v);
  }
  return time(nullptr);
}

// The width and height of a PNG file (0 when it is not one).
void PngSize(const std::string& bytes, unsigned* w, unsigned* h) {
  *w = *h = 0;
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type. Width and height
  // are the next two big-endian 32-bit words at offsets 16 and 20, hence the 24-byte minimum.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return;
  // Reads four bytes as one big-endian number, casting through unsigned char so high bytes aren't
  // sign-extended; bytes 00 00 01 00 give 256.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  *w = be32(16);
  *h = be32(20);
}

// The story's icon: story.ini's, else the game's system icon.
std::string IconPathOf(const StorySettings& s) {
  // The path is relative to the game folder; BuildDeb reads it there and only warns when it is
  // missing.
  return s.icon.empty() ? std::string("resource/img/system/icon.png") : s.icon;
}

}  // namespace

namespace package_files {

// Escapes the four characters that matter in element text and in the double-quoted attributes
// MetainfoText writes; everything else, UTF-8 included, passes through.
std::string XmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// stat follows symbolic links, so a link to a folder counts as a folder here, and a link to a file
// counts as a file in IsFile.
bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A whole file of at most kMaxFileBytes; false when it cannot be read or is larger.
bool ReadFile(const std::string& path, std::string* out) {
  // Checking the size before opening keeps a huge or special file from being read; the buffer is
  // then sized once from st_size.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > kMaxFileBytes)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(static_cast<size_t>(st.st_size), '\0');
  if (st.st_size > 0) in.read(&(*out)[0], st.st_size);
  // The stream stays true only when every requested byte was read, so a file that shrank after
  // stat gives false.
  return static_cast<bool>(in);
}

bool WriteFile(const std::string& path, const std::string& data) {
  // Truncates any old file; false when it cannot be opened or the write fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

std::string GameFolderOf(const std::string& story) {
  // A story with a game/ subfolder wins over one whose resource/ sits at the top. An empty result
  // means neither layout was found, which OpenStory reports.
  if (IsDir(story + "/game/resource")) return story + "/game";
  if (IsDir(story + "/resource")) return story;
  return std::string();
}

// The game folder's files to ship, relative to it and sorted: everything but the
// player's own (savedata/, the save thumbnails in resource/img/save/) and hidden files
// (an editor's or version control's). Folders come with a trailing '/'.
bool ListGameFiles(const std::string& root, const std::string& rel, int depth,
                   std::vector<std::string>* out, std::string* why) {
  // depth is 0 at root, so at most 13 levels of folders are walked.
  if (depth > kMaxDepth) {
    *why = root + "/" + rel + ": folders nested deeper than 12";
    return false;
  }
  const std::string folder = rel.empty() ? root : root + "/" + rel;
  DIR* d = opendir(folder.c_str());
  if (!d) {
    *why = folder + ": cannot read the folder";
    return false;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Skipping every name that starts with a dot drops "." and ".." as well as hidden files.
    if (name.empty() || name[0] == '.') continue;
    names.push_back(name);
    // Stops reading once one folder alone overflows the limit; the check below then fails the
    // listing.
    if (names.size() > static_cast<size_t>(kMaxFiles)) break;
  }
  closedir(d);
  // Sorting each folder's names makes the whole list come out in a stable order, so the same files
  // always give the same package contents order.
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const std::string& name : names) {
    const std::string path = rel.empty() ? name : rel + "/" + name;
    // Compared against the path from the root, so only the top-level savedata and
    // resource/img/save are left out; a savedata deeper down ships.
    if (path == "savedata" || path == "resource/img/save") continue;
    if (out->size() >= static_cast<size_t>(kMaxFiles)) {
      *why = root + ": more than 20000 files";
      return false;
    }
    // A folder's entry is pushed before its contents, so the zip and the staging tree always meet
    // a folder before the files inside it.
    if (IsDir(root + "/" + path)) {
      out->push_back(path + "/");
      // A failing subfolder doesn't stop its siblings from being listed; its false, with its
      // reason in why, is still carried up.
      ok = ListGameFiles(root, path, depth + 1, out, why) && ok;
    } else if (IsFile(root + "/" + path)) {
      out->push_back(path);
    }
  }
  return ok;
}

// Reads story.ini of a game folder; false (with its errors printed) when it has any.
bool ReadSettings(const std::string& game, StorySettings* s) {
  std::string text;
  const std::string path = game + "/" + kStorySettingsFile;
  if (!ReadFile(path, &text)) {
    fprintf(stderr,
            "%s: missing: a package takes its name and description from the story's "
            "settings (id, title, version, author; see the language reference)\n",
            path.c_str());
    return false;
  }
  std::vector<SettingsNote> notes;
  const bool ok = ParseStorySettings(text, s, &notes);
  for (const SettingsNote& n : notes)
    fprintf(stderr, "%s:%d:1: %s: %s\n", path.c_str(), n.line > 0 ? n.line : 1,
            n.kind == SettingsError ? "error" : "warning", n.message.c_str());
  // Warnings alone don't fail; the result comes from the parser.
  return ok;
}

}  // namespace package_files

using namespace package_files;

std::string PackageNameOf(const std::string& id) {
  // Takes the last dot-separated part of the reverse-DNS id, lowered, with '_' as '-'.
  // "org.example.Snow_Story" gives "snow-story"; "org.example.A" has a one-letter last part and
  // falls to "org-example-a".
  const size_t dot = id.find_last_of('.');
  std::string name = Lower(dot == std::string::npos ? id : id.substr(dot + 1));
  for (char& c : name)
    if (c == '_') c = '-';
  // Debian wants two characters at least: a one-letter last part takes the whole id.
  if (name.size() < 2) {
    name = Lower(id);
    for (char& c : name)
      if (c == '_' || c == '.') c = '-';
  }
  return name;
}

void SplitAuthor(const std::string& author, std::string* name, std::string* mail) {
  const size_t open = author.find('<');
  const size_t close = author.find('>', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) {
    *name = Trimmed(author);
    mail->clear();
    return;
  }
  *name = Trimmed(author.substr(0, open));
  *mail = Trimmed(author.substr(open + 1, close - open - 1));
}

bool IsReachableMail(const std::string& mail) {
  const size_t at = mail.find('@');
  if (at == std::string::npos || at == 0 || mail.find('@', at + 1) != std::string::npos)
    return false;
  for (char c : mail)
    if (c == ' ' || c == '\t' || c == '<' || c == '>' || c == ',') return false;
  const std::string host = Lower(mail.substr(at + 1));
  const size_t dot = host.find_last_of('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == host.size()) return false;
  const std::string top = host.substr(dot + 1);
  // Host names and suffixes meant for local or invalid names are refused as a Debian maintainer's
  // address.
  return host != "localhost" && top != "localhost" && top != "localdomain" && top != "local" &&
         top != "invalid";
}

bool MakePackageIdentity(const StorySettings& s, bool debian, const std::string& fallbackAuthor,
                         PackageIdentity* out, std::vector<std::string>* problems) {
  *out = PackageIdentity{};
  problems->clear();
  if (s.id.empty())
    problems->push_back(
        "story.ini has no id: write one such as 'id = org.example.SnowStory' (reverse-DNS, "
        "kept from one version to the next)");
  if (s.title.empty())
    problems->push_back("story.ini has no title: write one such as 'title = Snow Story'");
  if (s.version.empty())
    problems->push_back("story.ini has no version: write one such as 'version = 1.0'");
  else if (debian && !(s.version[0] >= '0' && s.version[0] <= '9'))
    problems->push_back("story.ini's version must start with a digit for a Debian package (" +
                        s.version + ")");
  // The identity is filled even when problems were found, so callers must go by the return value.
  out->id = s.id;
  out->desktopId = Lower(s.id);
  out->name = PackageNameOf(s.id);
  out->title = s.title;
  out->version = s.version;
  out->summary = s.summary;
  out->license = s.license;
  SplitAuthor(s.author, &out->authorName, &out->authorMail);
  // A mail address is demanded only for Debian, where it goes into the Maintainer field and the
  // changelog. The fallback is the DEBFULLNAME/DEBEMAIL text that PackageDeb builds.
  if (debian && !IsReachableMail(out->authorMail)) {
    std::string name, mail;
    SplitAuthor(fallbackAuthor, &name, &mail);
    if (IsReachableMail(mail)) {
      // The story's own author name is kept when present; only the mail comes from the fallback.
      if (out->authorName.empty()) out->authorName = name;
      out->authorMail = mail;
    } else {
      problems->push_back(
          "a Debian package needs its maintainer's mail address: write 'author = Your Name "
          "<you@example.org>' in story.ini (or set DEBFULLNAME and DEBEMAIL)");
    }
  }
  // An author given only as an address is named by that address; with neither, the name stays
  // empty.
  if (out->authorName.empty()) out->authorName = out->authorMail.empty() ? "" : out->authorMail;
  return problems->empty();
}

// Exec names the program by the package name, the link BuildDeb places in /usr/games. Icon uses
// the lower-case id, the file name the icon is installed under.
std::string DesktopEntryText(const PackageIdentity& p) {
  std::ostringstream t;
  t << "[Desktop Entry]\n"
    << "Type=Application\n"
    << "Name=" << p.title << "\n"
    << "GenericName=Visual novel\n"
    << "Comment=" << SummaryOf(p) << "\n"
    << "Exec=" << p.name << "\n"
    << "Icon=" << p.desktopId << "\n"
    << "Terminal=false\n"
    << "Categories=Game;AdventureGame;\n"
    << "Keywords=novel;story;\n";
  return t.str();
}

// isoDate dates the single release entry. The launchable and icon use desktopId, so they match the
// .desktop file and the icon BuildDeb installs.
std::string MetainfoText(const PackageIdentity& p, const std::string& isoDate) {
  std::ostringstream t;
  t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<component type=\"desktop-application\">\n"
    << "  <id>" << XmlEscaped(p.desktopId) << "</id>\n"
    << "  <metadata_license>CC0-1.0</metadata_license>\n";
  if (!p.license.empty())
    t << "  <project_license>" << XmlEscaped(p.license) << "</project_license>\n";
  t << "  <name>" << XmlEscaped(p.title) << "</name>\n"
    << "  <summary>" << XmlEscaped(SummaryOf(p)) << "</summary>\n";
  if (!p.authorName.empty())
    t << "  <developer_name>" << XmlEscaped(p.authorName) << "</developer_name>\n";
  t << "  <description>\n"
    << "    <p>\n"
    << "      " << XmlEscaped(p.title) << ": a visual novel, told a line at a time over pictures,\n"
    << "      music and voices, with sixteen save slots, a backlog, auto-advance and skip.\n"
    << "    </p>\n"
    << "  </description>\n"
    << "  <launchable type=\"desktop-id\">" << XmlEscaped(p.desktopId) << ".desktop</launchable>\n"
    << "  <icon type=\"stock\">" << XmlEscaped(p.desktopId) << "</icon>\n"
    << "  <categories>\n"
    << "    <category>Game</category>\n"
    << "    <category>AdventureGame</category>\n"
    << "  </categories>\n"
    << "  <provides>\n"
    << "    <binary>" << XmlEscaped(p.name) << "</binary>\n"
    << "  </provides>\n"
    << "  <supports>\n"
    << "    <control>pointing</control>\n"
    << "    <control>keyboard</control>\n"
    << "  </supports>\n"
    << "  <content_rating type=\"oars-1.1\"/>\n"
    << "  <releases>\n"
    << "    <release version=\"" << XmlEscaped(p.version) << "\" date=\"" << isoDate << "\"/>\n"
    << "  </releases>\n"
    << "</component>\n";
  return t.str();
}

std::string DebianControlText(const PackageIdentity& p, const std::string& architecture,
                              const std::string& depends, unsigned long installedKib) {
  std::ostringstream t;
  t << "Package: " << p.name << "\n"
    << "Version: " << p.version << "\n"
    << "Architecture: " << architecture << "\n"
    << "Maintainer: " << p.authorName << " <" << p.authorMail << ">\n"
    << "Installed-Size: " << installedKib << "\n";
  // Depends is left out entirely when dpkg-shlibdeps named nothing.
  if (!depends.empty()) t << "Depends: " << depends << "\n";
  // The synopsis: the summary without a leading article, starting in lower case as
  // Debian's are.
  std::string synopsis = SummaryOf(p);
  // Only the first matching article is removed, and only when text follows it. "A short tale."
  // becomes "short tale." here and "short tale" once the trailing dots go.
  for (const char* article : {"A ", "An ", "The ", "a ", "an ", "the "}) {
    const size_t n = strlen(article);
    if (synopsis.size() > n && synopsis.compare(0, n, article) == 0) {
      synopsis = synopsis.substr(n);
      break;
    }
  }
  // Lowers the first letter only when the second isn't a capital, so "Snowy tale" becomes "snowy
  // tale" but "NPC story" keeps its acronym.
  if (synopsis.size() > 1 && synopsis[0] >= 'A' && synopsis[0] <= 'Z' &&
      !(synopsis[1] >= 'A' && synopsis[1] <= 'Z'))
    synopsis[0] = static_cast<char>(synopsis[0] - 'A' + 'a');
  while (!synopsis.empty() && synopsis.back() == '.') synopsis.pop_back();
  // Description's continuation lines start with a space, and a lone " ." stands for a blank line,
  // as control files require.
  t << "Section: games\n"
    << "Priority: optional\n"
    << "Description: " << synopsis << "\n"
    << " " << p.title << " is a visual novel: its story is told a line at a time over\n"
    << " pictures, with music, sound and voices. The player saves to sixteen slots,\n"
    << " reads back in the backlog and lets the story advance by itself or skip.\n"
    << " .\n"
    << " It is played with the Hollowmere engine, which the package carries.\n";
  return t.str();
}

std::string DebianChangelogText(const PackageIdentity& p, const std::string& rfc2822Date) {
  std::ostringstream t;
  // A header line, one entry and the trailer; the changelog format puts two spaces between the
  // maintainer's address and the date.
  t << p.name << " (" << p.version << ") unstable; urgency=medium\n\n"
    << "  * " << p.title << " " << p.version << ", packaged with hollowmere-script "
    << HollowmereVersion() << ".\n\n"
    << " -- " << p.authorName << " <" << p.authorMail << ">  " << rfc2822Date << "\n";
  return t.str();
}

std::string DebianCopyrightText(const PackageIdentity& p, const std::string& engineLicence) {
  std::ostringstream t;
  t << p.title << " " << p.version << "\n\n"
    << "The story (/usr/share/games/" << p.name << "): Copyright " << p.authorName;
  if (!p.authorMail.empty()) t << " <" << p.authorMail << ">";
  t << "\n";
  if (!p.license.empty())
    t << "License: " << p.license << "\n";
  else
    t << "All rights reserved by its author unless its files say otherwise.\n";
  t << "The fonts in its resource/font folder come with their own licences beside them.\n\n"
    << "The Hollowmere engine (/usr/lib/games/" << p.name << "/" << p.name << "):\n\n";
  // Each non-empty licence line is indented two spaces under the engine's heading; empty lines
  // stay empty.
  std::istringstream lines(engineLicence);
  for (std::string line; std::getline(lines, line);)
    t << (line.empty() ? "" : "  ") << line << "\n";
  return t.str();
}

std::string ManPageText(const PackageIdentity& p, const std::string& gameHelp,
                        const std::string& isoDate) {
  std::ostringstream t;
  // The man page title is the package name in upper case: "snow-story" gives "SNOW-STORY" before
  // escaping.
  std::string upper = p.name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Section 6 holds games; the date and version fill the page's header and footer fields.
  t << ".TH " << RoffEscaped(upper) << " 6 \"" << isoDate << "\" \"" << RoffEscaped(p.version)
    << "\" \"Games\"\n"
    << ".SH NAME\n"
    << RoffEscaped(p.name) << " \\- " << RoffEscaped(SummaryOf(p)) << "\n"
    << ".SH SYNOPSIS\n"
    << ".B " << RoffEscaped(p.name) << "\n"
    << "[\\fIOPTION\\fR]...\n"
    << ".SH DESCRIPTION\n"
    << RoffEscaped(p.title) << " is a visual novel played with the Hollowmere engine.\n"
    << "Saves, preferences and the lines read are kept in\n"
    << ".I ~/.local/share/" << RoffEscaped(p.id) << "\n"
    << "and\n"
    << ".IR ~/.config/" << RoffEscaped(p.id) << " .\n";
  // Without help text from the engine, as when it failed to run, the OPTIONS section is left out.
  if (!gameHelp.empty()) {
    t << ".SH OPTIONS\n"
      << "The engine's own help:\n"
      << ".PP\n"
      << ".nf\n";
    std::istringstream lines(gameHelp);
    for (std::string line; std::getline(lines, line);) {
      // The engine's usage line, under the name the package gives the program.
      if (line.compare(0, 18, "usage: hollowmere ") == 0)
        line = "usage: " + p.name + line.substr(17);
      t << RoffEscaped(line) << "\n";
    }
    t << ".fi\n";
  }
  t << ".SH AUTHOR\n" << RoffEscaped(p.authorName);
  if (!p.authorMail.empty()) t << " <" << RoffEscaped(p.authorMail) << ">";
  t << "\n";
  return t.str();
}

// The story's game folder and its settings, or false after saying why not.
static bool OpenStory(const PackageRequest& r, std::string* game, StorySettings* settings) {
  *game = GameFolderOf(r.story);
  if (game->empty()) {
    fprintf(stderr, "%s: not a story: no resource/ in it or in its game/ folder\n",
            r.story.c_str());
    return false;
  }
  // Errors in story.ini are printed by ReadSettings itself.
  return ReadSettings(*game, settings);
}

// ------------------------------------------------------------------- the Windows zip

int PackageZip(const PackageRequest& r) {
  std::string game;
  StorySettings settings;
  if (!OpenStory(r, &game, &settings)) return 1;
  PackageIdentity p;
  std::vector<std::string> problems;
  // false: a zip needs neither the Debian version rule nor a maintainer's mail, so no fallback
  // author is passed.
  if (!MakePackageIdentity(settings, false, std::string(), &p, &problems)) {
    for (const std::string& why : problems) fprintf(stderr, "%s: %s\n", game.c_str(), why.c_str());
    return 1;
  }
  if (r.engine.empty() || !IsFile(r.engine + "/hollowmere.exe")) {
    fprintf(stderr,
            "hollowmere-script package --zip: --engine must name the engine's Windows folder, "
            "holding hollowmere.exe and its DLLs (an unpacked hollowmere-windows-x64.zip)\n");
    return 1;
  }
  std::vector<std::string> files;
  std::string why;
  if (!ListGameFiles(game, "", 0, &files, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  // The engine: the game program under the story's name and the libraries beside it
  // (the replay program, the author's tool and the demo story stay out).
  std::vector<std::string> engineFiles;
  // Only .dll files beside the program are taken, matched case-insensitively; an unreadable folder
  // just gives none.
  if (DIR* d = opendir(r.engine.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".dll" &&
          IsFile(r.engine + "/" + name))
        engineFiles.push_back(name);
    }
    closedir(d);
  }
  std::sort(engineFiles.begin(), engineFiles.end());
  const std::string top = p.name + "/";
  // For example "snow-story-1.0-windows.zip". Everything inside it sits under one top folder named
  // after the package.
  const std::string zipPath = r.outDir + "/" + p.name + "-" + p.version + "-windows.zip";
  uint16_t dosTime = 0, dosDate = 0;
  DosDateTime(static_cast<long long>(PackageTime()), &dosTime, &dosDate);
  ZipWriter zip;
  bool ok = zip.Open(zipPath, dosTime, dosDate) && zip.AddFolder(top);
  std::string data;
  // Shares one data buffer across files. Once ok turns false every later call does nothing, so the
  // first failure stops the rest of the zip.
  const auto addFile = [&](const std::string& from, const std::string& to, bool exe) {
    if (!ok) return;
    if (!ReadFile(from, &data)) {
      fprintf(stderr, "%s: cannot read the file\n", from.c_str());
      ok = false;
      return;
    }
    ok = zip.Add(top + to, data, exe);
  };
  // The engine's program is renamed after the package, so the player starts "snow-story.exe".
  addFile(r.engine + "/hollowmere.exe", p.name + ".exe", true);
  for (const std::string& dll : engineFiles) addFile(r.engine + "/" + dll, dll, true);
  for (const std::string& f : files) {
    if (!ok) break;
    // Entries ending in '/' are folders from ListGameFiles; since they precede their files, each
    // folder entry is written first.
    if (f.back() == '/')
      ok = zip.AddFolder(top + f);
    else
      addFile(game + "/" + f, f, false);
  }
  // ListGameFiles leaves savedata out, so an empty savedata/ folder is added back for the game to
  // save into.
  ok = ok && zip.AddFolder(top + "savedata/");
  // The licences of the engine and of what it carries.
  if (IsFile(r.engine + "/LICENSE.txt")) addFile(r.engine + "/LICENSE.txt", "LICENSE.txt", false);
  if (IsDir(r.engine + "/licenses")) {
    ok = ok && zip.AddFolder(top + "licenses/");
    std::vector<std::string> licences;
    if (DIR* d = opendir((r.engine + "/licenses").c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name[0] != '.' && IsFile(r.engine + "/licenses/" + name)) licences.push_back(name);
      }
      closedir(d);
    }
    std::sort(licences.begin(), licences.end());
    for (const std::string& l : licences)
      addFile(r.engine + "/licenses/" + l, "licenses/" + l, false);
  }
  // Close runs even after a failure, so the writer releases the file before it is removed.
  const bool closed = zip.Close();
  if (!ok || !closed) {
    fprintf(stderr, "%s: %s\n", zipPath.c_str(),
            zip.Error().empty() ? "not written" : zip.Error().c_str());
    // A half-written zip is deleted, so no broken package is left in the output folder.
    std::remove(zipPath.c_str());
    return 1;
  }
  printf("%s\n", zipPath.c_str());
  return 0;
}

// ------------------------------------------------------------------- the Debian package

#ifdef _WIN32

int PackageDeb(const PackageRequest&) {
  fprintf(stderr, "hollowmere-script package --deb: Debian packages are made on Debian\n");
  return 1;
}

#else

namespace package_files {

// Runs args[0], looked up on PATH, optionally in cwd and with extra NAME=value variables. Returns
// its exit code; 127 when the pipe, fork, chdir, exec or wait fails; 1 when a signal ended it.
int Run(const std::vector<std::string>& args, const std::string& cwd, std::string* out,
        const std::vector<std::string>& env) {
  int pipeFds[2] = {-1, -1};
  // The pipe exists only when output is wanted; without it the child writes to this program's
  // stdout.
  if (out && pipe(pipeFds) != 0) return 127;
  // Flushes stdio before forking, so buffered text isn't written twice by parent and child.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    if (out) {
      dup2(pipeFds[1], 1);
      close(pipeFds[0]);
      close(pipeFds[1]);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    // The extra variables are set in the child only, so this program's own environment is
    // untouched.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its write end, so read sees end of file once the child's copy is gone.
  if (out) {
    close(pipeFds[1]);
    char buffer[4096];
    // Keeps reading past the 1 MiB cap and drops the rest, so a chatty child never blocks on a
    // full pipe. The kept text can reach 1 MiB plus one buffer.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
      if (out->size() < (1u << 20)) out->append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
  }
  int status = 0;
  // Waiting only after the pipe is drained avoids a deadlock with a child still writing.
  if (waitpid(pid, &status, 0) < 0) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool MakeDirs(const std::string& path) {
  // Creates each prefix in turn: "out/a/b" makes "out", "out/a", then "out/a/b". Starting the
  // search at 1 keeps a leading '/' from giving an empty first part.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // An existing part is accepted; the final IsDir check catches a part that exists as a file.
    if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsDir(path);
}

void RemoveTree(const std::string& path, int depth) {
  struct stat st;
  // lstat is used, so a symbolic link is unlinked itself, never followed into its target.
  if (lstat(path.c_str(), &st) != 0) return;
  // Folders more than 20 levels below the start aren't descended, and rmdir only removes them if
  // they are already empty.
  if (S_ISDIR(st.st_mode) && depth <= kMaxDepth + 8) {
    if (DIR* d = opendir(path.c_str())) {
      std::vector<std::string> names;
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(d);
      // Names are collected and the folder closed before recursing, so open directory handles
      // don't pile up along the depth.
      for (const std::string& n : names) RemoveTree(path + "/" + n, depth + 1);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

}  // namespace package_files

namespace {

// A file's bytes written gzip-compressed without a name or time in its header (as
// Debian's tools write them, so the same input gives the same package).
bool WriteGzip(const std::string& path, const std::string& data) {
  // "wb9" writes at zlib's highest compression level.
  gzFile f = gzopen(path.c_str(), "wb9");
  if (!f) return false;
  const int n = gzwrite(f, data.data(), static_cast<unsigned>(data.size()));
  // gzclose must succeed to flush the compressed tail, and the count check catches a short write.
  return gzclose(f) == Z_OK && n == static_cast<int>(data.size());
}

// The staging tree of the Debian package. Put and Link write under root, while files and kib feed
// md5sums and Installed-Size; once ok is false, why keeps the first failure.
struct Stage {
  std::string root;  // the package's root folder
  unsigned long long bytes = 0;
  // The rounded-up KiB of every file put, summed: a 1500-byte file counts 2, an empty one 0.
  unsigned long kib = 0;
  std::vector<std::string> files;  // relative to root, for md5sums
  bool ok = true;
  std::string why;

  // Makes the file's parent folders, writes it and sets its mode; a failure records the path with
  // errno's text.
  bool Put(const std::string& rel, const std::string& data, mode_t mode) {
    const std::string path = root + "/" + rel;
    const size_t slash = path.find_last_of('/');
    if (!MakeDirs(path.substr(0, slash)) || !WriteFile(path, data) ||
        chmod(path.c_str(), mode) != 0)
      return Fail(path + ": cannot write: " + strerror(errno));
    kib += static_cast<unsigned long>((data.size() + 1023) / 1024);
    files.push_back(rel);
    return true;
  }
  // Symbolic links get no md5sum and no size, so they are added to neither files nor kib.
  bool Link(const std::string& rel, const std::string& target) {
    const std::string path = root + "/" + rel;
    if (!MakeDirs(path.substr(0, path.find_last_of('/'))) ||
        symlink(target.c_str(), path.c_str()) != 0)
      return Fail(path + ": cannot make the link: " + strerror(errno));
    return true;
  }
  // Keeps the first reason only, so later follow-on errors don't hide the cause.
  bool Fail(const std::string& reason) {
    if (ok) why = reason;
    ok = false;
    return false;
  }
};

// Builds the date by hand with English day and month names, since strftime's names would follow
// the locale; the offset is always +0000 because the time is UTC.
std::string Rfc2822(time_t t) {
  char text[64];
  struct tm parts {};
  gmtime_r(&t, &parts);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The modulo keeps both table indexes in range even for an out-of-range field.
  snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[parts.tm_wday % 7],
           parts.tm_mday, kMonths[parts.tm_mon % 12], parts.tm_year + 1900, parts.tm_hour,
           parts.tm_min, parts.tm_sec);
  return text;
}

// Takes a single trimmed value out of a command's output, such as dpkg's architecture.
std::string FirstLine(const std::string& s) {
  const size_t nl = s.find('\n');
  return Trimmed(nl == std::string::npos ? s : s.substr(0, nl));
}

// Order matters: files are staged first, dpkg-shlibdeps reads the staged program, md5sums needs
// the final file list, and the control file needs both the dependencies and the size. Any failure
// returns 1, and PackageDeb removes work either way.
int BuildDeb(const PackageRequest& r, const std::string& game, const PackageIdentity& p,
             const StorySettings& settings, const std::string& engine, const std::string& work) {
  // The root is debian/NAME, where dpkg-shlibdeps expects a package's files.
  Stage stage;
  stage.root = work + "/debian/" + p.name;
  const time_t now = PackageTime();
  // Three installed places: the program under /usr/lib/games/NAME, the game's data under
  // /usr/share/games/NAME, and the docs under /usr/share/doc/NAME.
  const std::string lib = "usr/lib/games/" + p.name;
  const std::string data = "usr/share/games/" + p.name;
  const std::string doc = "usr/share/doc/" + p.name;

  // The game folder's files, under /usr/share/games/NAME.
  std::vector<std::string> files;
  std::string why;
  if (!ListGameFiles(game, "", 0, &files, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  std::string bytes;
  for (const std::string& f : files) {
    // Put creates folders as needed, so folder entries are skipped.
    if (f.back() == '/') continue;
    if (!ReadFile(game + "/" + f, &bytes)) {
      fprintf(stderr, "%s/%s: cannot read the file\n", game.c_str(), f.c_str());
      return 1;
    }
    // A failed Put leaves stage.ok false with its reason, reported further down.
    if (!stage.Put(data + "/" + f, bytes, 0644)) break;
  }
  // The program, stripped of its symbols and debugging sections as dh_strip strips them.
  if (stage.ok && (!ReadFile(engine, &bytes) || !stage.Put(lib + "/" + p.name, bytes, 0755)))
    stage.Fail(engine + ": cannot read the game program");
  if (stage.ok && Run({"strip", "--remove-section=.comment", "--remove-section=.note",
                       "--strip-unneeded", stage.root + "/" + lib + "/" + p.name},
                      "", nullptr) != 0)
    stage.Fail("strip (binutils) could not strip the game program");
  // From usr/lib/games/NAME/game, "../../../" reaches usr/, so the link resolves to
  // usr/share/games/NAME beside the program. usr/games/NAME likewise resolves to
  // usr/lib/games/NAME/NAME, the command on PATH.
  stage.ok = stage.ok && stage.Link(lib + "/game", "../../../share/games/" + p.name) &&
             stage.Link("usr/games/" + p.name, "../lib/games/" + p.name + "/" + p.name);

  // What the desktop shows: the menu entry, the software centre's page, the icon.
  stage.ok =
      stage.ok &&
      stage.Put("usr/share/applications/" + p.desktopId + ".desktop", DesktopEntryText(p), 0644) &&
      stage.Put("usr/share/metainfo/" + p.desktopId + ".metainfo.xml", MetainfoText(p, NowIso(now)),
                0644);
  const std::string icon = IconPathOf(settings);
  if (stage.ok && ReadFile(game + "/" + icon, &bytes)) {
    unsigned w = 0, h = 0;
    PngSize(bytes, &w, &h);
    // These are the sizes the hicolor theme has folders for. A square icon of one goes there, e.g.
    // 256x256 to hicolor/256x256/apps; any other, such as 300x300 or 256x128, goes to pixmaps.
    static const unsigned kSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 192, 256, 512};
    bool standard = false;
    for (unsigned s : kSizes) standard = standard || (w == s && h == s);
    // A width of 0 means PngSize rejected the bytes.
    if (w == 0) {
      fprintf(stderr, "%s/%s: not a PNG picture; the package has no icon\n", game.c_str(),
              icon.c_str());
    } else if (standard) {
      stage.Put("usr/share/icons/hicolor/" + std::to_string(w) + "x" + std::to_string(h) +
                    "/apps/" + p.desktopId + ".png",
                bytes, 0644);
    } else {
      stage.Put("usr/share/pixmaps/" + p.desktopId + ".png", bytes, 0644);
    }
  } else if (stage.ok) {
    // A missing icon only warns; the package is still built.
    fprintf(stderr, "%s/%s: missing; the package has no icon\n", game.c_str(), icon.c_str());
  }

  // The manual page, the changelog and the copyright.
  std::string help;
  // The program is run for its help whatever happens. Its exit code is ignored, and empty text
  // just drops the man page's OPTIONS section.
  Run({engine, "--help"}, "", &help);
  if (stage.ok) {
    const std::string manPath = stage.root + "/usr/share/man/man6/" + p.name + ".6.gz";
    // The man page and changelog are gzipped here rather than through Put, so they are added to
    // files and kib by hand below.
    if (!MakeDirs(stage.root + "/usr/share/man/man6") ||
        !WriteGzip(manPath, ManPageText(p, help, NowIso(now))))
      stage.Fail(manPath + ": cannot write");
    // A version without a Debian revision ("1.2", not "1.2-1") is a native package's,
    // whose changelog is changelog.gz.
    const std::string changelogName =
        p.version.find('-') == std::string::npos ? "changelog.gz" : "changelog.Debian.gz";
    const std::string changelog = stage.root + "/" + doc + "/" + changelogName;
    if (stage.ok && (!MakeDirs(stage.root + "/" + doc) ||
                     !WriteGzip(changelog, DebianChangelogText(p, Rfc2822(now)))))
      stage.Fail(changelog + ": cannot write");
    // Set after writing, so these files get the same mode as the ones written through Put.
    chmod(manPath.c_str(), 0644);
    chmod(changelog.c_str(), 0644);
    stage.files.push_back("usr/share/man/man6/" + p.name + ".6.gz");
    stage.files.push_back(doc + "/" + changelogName);
    // Counts the two compressed files as 1 KiB each, since Put didn't measure them.
    stage.kib += 2;
  }
  std::string licence;
  if (r.engineLicence.empty() || !ReadFile(r.engineLicence, &licence))
    stage.Fail("the engine's licence text is missing (" +
               (r.engineLicence.empty() ? std::string("not found") : r.engineLicence) + ")");
  if (stage.ok) stage.Put(doc + "/copyright", DebianCopyrightText(p, licence), 0644);
  if (!stage.ok) {
    fprintf(stderr, "hollowmere-script package: %s\n", stage.why.c_str());
    return 1;
  }

  // The libraries the program needs, as Debian's packages of them (dpkg-shlibdeps reads
  // a debian/control beside the root).
  std::string arch;
  // dpkg prints the architecture name, such as amd64. Its first line fills Architecture and names
  // the .deb.
  if (Run({"dpkg", "--print-architecture"}, "", &arch) != 0 || FirstLine(arch).empty()) {
    fprintf(stderr,
            "hollowmere-script package: dpkg is missing: Debian packages are made on "
            "Debian (or a system with dpkg)\n");
    return 1;
  }
  arch = FirstLine(arch);
  MakeDirs(stage.root + "/DEBIAN");  // how dpkg-shlibdeps finds the package's root
  // A minimal source control naming the package, enough for dpkg-shlibdeps, run inside work, to
  // know debian/NAME.
  WriteFile(work + "/debian/control",
            "Source: " + p.name + "\n\nPackage: " + p.name + "\nArchitecture: any\n");
  std::string shlibs;
  // -O prints the substitution variables instead of writing a file. -e names the executable to
  // scan, relative to work, because Run changes into it.
  if (Run({"dpkg-shlibdeps", "-O", "-edebian/" + p.name + "/" + lib + "/" + p.name}, work,
          &shlibs) != 0) {
    fprintf(stderr,
            "hollowmere-script package: dpkg-shlibdeps (dpkg-dev) could not name the "
            "libraries the game needs\n");
    return 1;
  }
  std::string depends;
  // "shlibs:Depends=" is 15 characters, and the rest of its line is the dependency list; with no
  // such line, depends stays empty.
  const size_t eq = shlibs.find("shlibs:Depends=");
  if (eq != std::string::npos) depends = FirstLine(shlibs.substr(eq + 15));

  std::string sums;
  std::vector<std::string> sumArgs = {"md5sum", "--"};
  // Sorted for a stable md5sums. The paths are relative to root and md5sum runs there, with "--"
  // so no name is taken as an option.
  std::sort(stage.files.begin(), stage.files.end());
  sumArgs.insert(sumArgs.end(), stage.files.begin(), stage.files.end());
  if (Run(sumArgs, stage.root, &sums) != 0) {
    fprintf(stderr, "hollowmere-script package: md5sum (coreutils) failed\n");
    return 1;
  }
  if (!WriteFile(stage.root + "/DEBIAN/md5sums", sums) ||
      !WriteFile(stage.root + "/DEBIAN/control",
                 DebianControlText(p, arch, depends, stage.kib + 4))) {
    fprintf(stderr, "hollowmere-script package: cannot write the control files\n");
    return 1;
  }
  chmod((stage.root + "/DEBIAN/md5sums").c_str(), 0644);
  chmod((stage.root + "/DEBIAN/control").c_str(), 0644);
  // Folders as a package has them, whatever the author's umask.
  Run({"chmod", "-R", "u+rwX,go+rX,go-w", stage.root}, "", nullptr);
  const std::string deb = r.outDir + "/" + p.name + "_" + p.version + "_" + arch + ".deb";
  // --root-owner-group gives every file in the archive root ownership, and -Zxz compresses with
  // xz. The output goes into help only to keep it off the terminal.
  if (Run({"dpkg-deb", "--root-owner-group", "-Zxz", "--build", stage.root, deb}, "", &help) != 0) {
    fprintf(stderr, "hollowmere-script package: dpkg-deb could not build %s\n", deb.c_str());
    return 1;
  }
  // On success only the .deb's path is printed, as PackageZip does for the zip.
  printf("%s\n", deb.c_str());
  return 0;
}

}  // namespace

int PackageDeb(const PackageRequest& r) {
  std::string game;
  StorySettings settings;
  if (!OpenStory(r, &game, &settings)) return 1;
  std::string fallback;
  const char* fullName = getenv("DEBFULLNAME");
  const char* mail = getenv("DEBEMAIL");
  // A DEBEMAIL already holding '<' is used whole; otherwise it is joined as "NAME <mail>". Without
  // DEBEMAIL no fallback is given.
  if (mail && mail[0]) {
    fallback = strchr(mail, '<') ? std::string(mail)
                                 : std::string(fullName ? fullName : "") + " <" + mail + ">";
  }
  PackageIdentity p;
  std::vector<std::string> problems;
  if (!MakePackageIdentity(settings, true, fallback, &p, &problems)) {
    for (const std::string& why : problems) fprintf(stderr, "%s: %s\n", game.c_str(), why.c_str());
    return 1;
  }
  // For Debian, --engine names the program file itself, unlike the zip's engine folder.
  if (!IsFile(r.engine)) {
    fprintf(stderr, "%s: no game program there (give the engine's with --engine)\n",
            r.engine.c_str());
    return 1;
  }
  if (!MakeDirs(r.outDir)) {
    fprintf(stderr, "%s: cannot create the output folder: %s\n", r.outDir.c_str(), strerror(errno));
    return 1;
  }
  // mkdtemp replaces the six X's with a unique suffix and creates the folder; the vector gives it
  // a writable, null-terminated buffer.
  std::string pattern = r.outDir + "/.package-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    fprintf(stderr, "%s: cannot make a work folder: %s\n", r.outDir.c_str(), strerror(errno));
    return 1;
  }
  const std::string work = name.data();
  const int code = BuildDeb(r, game, p, settings, r.engine, work);
  // The work folder is removed whatever BuildDeb returned; the .deb sits outside it in outDir.
  RemoveTree(work, 0);
  return code;
}

#endif

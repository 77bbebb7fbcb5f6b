// The web page of a story: the engine's page and program with the story's game folder,
// laid out so that the page shows the title after a small first download and fetches
// every other file as the story comes to it.
#include "script/web_package.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "script/package.h"
#include "script/package_files.h"

using namespace package_files;

namespace {

constexpr int kMaxLanguages = 32;
constexpr unsigned long long kMaxPageBytes = 2ull * 1024 * 1024 * 1024;

// What the engine's web folder holds, each copied into the page as it is.
const char* const kEngineFiles[] = {"hollowmere.js", "hollowmere.wasm", "page.js", "page.css",
                                    "progress.js"};

// A name the page can ask its server for as it stands (files.js accepts no other).
bool PlainName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-' || c == '/';
    if (!ok) return false;
  }
  return ("/" + name + "/").find("/../") == std::string::npos;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A font of the game folder (resource/font/NAME.ttf, .otf or .ttc), or a font's subset.
bool IsFont(const std::string& name) {
  if (name.compare(0, 14, "resource/font/") != 0 || name.find('/', 14) != std::string::npos)
    return false;
  for (const char* kind : {".ttf", ".otf", ".ttc", ".ttf.subset", ".otf.subset", ".ttc.subset"})
    if (EndsWith(name, kind)) return true;
  return false;
}

// The story's settings, and its scripts and their translations' (resource/text/,
// resource/lang/TAG/text/).
bool IsStoryText(const std::string& name) {
  if (name == kStorySettingsFile) return true;
  if (name.compare(0, 14, "resource/text/") == 0) return true;
  if (name.compare(0, 14, "resource/lang/") != 0) return false;
  const size_t tag = name.find('/', 14);
  return tag != std::string::npos && name.compare(tag, 6, "/text/") == 0;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" inside a script
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The lines of a file the replay program wrote with --opened.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && lines.size() < 8192;) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

WebDownloads PlanWebDownloads(const std::vector<std::string>& files,
                              const std::vector<std::string>& titleOpened,
                              const std::vector<std::string>& startOpened) {
  WebDownloads plan;
  const std::set<std::string> title(titleOpened.begin(), titleOpened.end());
  const std::set<std::string> start(startOpened.begin(), startOpened.end());
  const std::set<std::string> all(files.begin(), files.end());
  for (const std::string& f : files) {
    if (f.empty() || f.back() == '/') continue;
    // The fonts the story's first words are drawn with, whenever they come: each
    // font's subset, or the font itself where it has none.
    if (IsFont(f) && (EndsWith(f, ".subset") || !all.count(f + ".subset"))) {
      plan.first.push_back(f);
      continue;
    }
    // With the title's files come the story's settings and scripts (a few kilobytes:
    // without them the story cannot go on, whatever else a broken connection leaves
    // missing), and any file whose name a page cannot ask its server for as it stands.
    if (title.count(f) || IsStoryText(f) || !PlainName(f))
      plan.first.push_back(f);
    else
      plan.later.push_back(f);
  }
  for (const std::string& f : plan.later)
    if (start.count(f)) plan.start.insert(f);
  return plan;
}

std::string WebFilesScript(const WebDownloads& plan,
                           const std::map<std::string, unsigned long long>& sizes,
                           const std::map<std::string, unsigned long long>& programs) {
  std::ostringstream t;
  t << "// The game folder's files downloaded as the game comes to them:\n"
    << "// path, bytes, and 1 for those the story's start opens.\n"
    << "var Module = typeof Module !== 'undefined' ? Module : {};\n"
    << "Module.webFileList = [";
  for (size_t i = 0; i < plan.later.size(); i++) {
    const std::string& f = plan.later[i];
    const auto size = sizes.find(f);
    t << (i ? "," : "") << "[" << JsonString(f) << "," << (size == sizes.end() ? 0 : size->second)
      << (plan.start.count(f) ? ",1" : "") << "]";
  }
  t << "];\nModule.webProgramSizes = {";
  bool comma = false;
  for (const auto& p : programs) {
    t << (comma ? "," : "") << JsonString(p.first) << ":" << p.second;
    comma = true;
  }
  t << "};\n";
  return t.str();
}

std::string WebPageHtml(const std::string& engineHtml, const std::string& title) {
  std::string html = engineHtml;
  const size_t open = html.find("<title>");
  const size_t close = html.find("</title>", open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos)
    html.replace(open + 7, close - open - 7, XmlEscaped(title));
  return html;
}

#ifdef _WIN32

int PackageWeb(const WebPackageRequest&) {
  fprintf(stderr,
          "hollowmere-script package --web: web pages are made on Linux (the title is run "
          "there by the replay program to learn its files)\n");
  return 1;
}

#else

namespace {

// The files the native replay program opens while it plays log in a copy of the staged
// game folder (its saves go there, never into the story's).
bool OpenedByRun(const std::string& replay, const std::string& stage, const std::string& work,
                 const std::string& log, std::vector<std::string>* opened) {
  const std::string run = work + "/run";
  RemoveTree(run, 0);
  std::vector<std::string> files;
  std::string why, bytes;
  if (!ListGameFiles(stage, "", 0, &files, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return false;
  }
  if (!MakeDirs(run + "/savedata")) return false;
  for (const std::string& f : files) {
    if (f.back() == '/') {
      if (!MakeDirs(run + "/" + f.substr(0, f.size() - 1))) return false;
    } else if (!ReadFile(stage + "/" + f, &bytes) || !WriteFile(run + "/" + f, bytes)) {
      fprintf(stderr, "%s: cannot copy for the title's run\n", f.c_str());
      return false;
    }
  }
  if (!WriteFile(work + "/run.log", log)) return false;
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  std::string ignored;
  const int code =
      Run({replay, "--opened", work + "/opened.txt", work + "/run.log"}, run, &ignored, env);
  std::string text;
  if (code != 0 || !ReadFile(work + "/opened.txt", &text)) {
    fprintf(stderr, "%s: the title's run failed (exit code %d)\n", replay.c_str(), code);
    return false;
  }
  for (const std::string& name : LinesOf(text))
    if (IsFile(stage + "/" + name)) opened->push_back(name);
  return true;
}

// Debian's emscripten package's file packager, which writes the page's first package.
const char* const kFilePackager = "/usr/share/emscripten/tools/file_packager.py";

// Debian's Python (with Debian's fontTools) before any other on the PATH.
std::string Python() {
  return IsFile("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return ReadFile(from, &bytes) && WriteFile(to, bytes);
}

int BuildPage(const WebPackageRequest& r, const std::string& game, const std::string& title,
              const std::string& page, const std::string& work) {
  // The staged game folder: the story's files, PNGs recompressed, fonts' subsets beside.
  const std::string stage = work + "/game";
  std::vector<std::string> files;
  std::string why, bytes;
  if (!ListGameFiles(game, "", 0, &files, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  unsigned long long total = 0;
  for (const std::string& f : files) {
    if (f.back() == '/') {
      if (!MakeDirs(stage + "/" + f.substr(0, f.size() - 1))) return 1;
      continue;
    }
    if (!ReadFile(game + "/" + f, &bytes) || !WriteFile(stage + "/" + f, bytes)) {
      fprintf(stderr, "%s/%s: cannot read the file\n", game.c_str(), f.c_str());
      return 1;
    }
    total += bytes.size();
    if (total > kMaxPageBytes) {
      fprintf(stderr, "%s: more than 2 GB of files\n", game.c_str());
      return 1;
    }
  }
  // Smaller files, the same pictures: optipng makes each PNG's compressed data again
  // without changing its colour type, bit depth or palette.
  std::vector<std::string> pngs;
  for (const std::string& f : files)
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0) pngs.push_back(stage + "/" + f);
  if (!pngs.empty()) {
    std::vector<std::string> args = {"optipng", "-quiet", "-o2", "-nx", "-preserve"};
    args.insert(args.end(), pngs.begin(), pngs.end());
    if (Run(args, "", nullptr, {}) != 0)
      fprintf(stderr,
              "hollowmere-script package --web: optipng is missing or failed; the pictures "
              "go as they are\n");
  }
  // Beside each font, a subset with the characters of the story's texts and the engine's.
  const std::string subsetter = r.engine + "/web-font-subset.py";
  if (IsFile(subsetter)) {
    std::vector<std::string> args = {Python(), subsetter, stage};
    if (IsFile(r.engine + "/engine-characters.txt"))
      args.push_back(r.engine + "/engine-characters.txt");
    if (Run(args, "", nullptr, {}) != 0)
      fprintf(stderr,
              "hollowmere-script package --web: no fonts' subsets (python3-fonttools is "
              "missing?); the whole fonts come with the title\n");
  }

  // What the title opens, and the story's start, in the story's language and in each
  // translation's.
  std::vector<std::string> languages = {""};
  std::vector<std::string> staged;
  if (!ListGameFiles(stage, "", 0, &staged, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  for (const std::string& f : staged) {
    const std::string prefix = "resource/lang/";
    if (f.back() == '/' && f.compare(0, prefix.size(), prefix) == 0 &&
        f.find('/', prefix.size()) == f.size() - 1 && languages.size() < kMaxLanguages)
      languages.push_back(f.substr(prefix.size(), f.size() - 1 - prefix.size()));
  }
  std::vector<std::string> titleOpened, startOpened;
  unsigned long long firstBytes = 0;
  for (const std::string& language : languages) {
    const std::string head = "seed 1\n" + (language.empty() ? "" : "language " + language + "\n");
    if (!OpenedByRun(r.replay, stage, work, head + "180 close\n", &titleOpened) ||
        !OpenedByRun(r.replay, stage, work, head + "60 click 500 300\n240 close\n", &startOpened))
      return 1;
  }
  const WebDownloads plan = PlanWebDownloads(staged, titleOpened, startOpened);

  // The first package (Emscripten's file packager's game.data and the game-data.js that
  // loads it into /game before the game starts), the files on their own, and their list.
  const std::string first = work + "/first/game";
  if (!MakeDirs(first + "/resource/img/save")) return 1;  // where the game keeps thumbnails
  for (const std::string& f : plan.first) {
    const std::string to = first + "/" + f;
    if (!ReadFile(stage + "/" + f, &bytes) || !MakeDirs(to.substr(0, to.find_last_of('/'))) ||
        !WriteFile(to, bytes))
      return 1;
    firstBytes += bytes.size();
  }
  std::string packagerSays;
  if (Run({Python(), kFilePackager, page + "/game.data", "--preload", first + "@/game",
           "--js-output=" + page + "/game-data.js"},
          "", &packagerSays, {}) != 0) {
    fprintf(stderr, "%s: could not write the first download\n", kFilePackager);
    return 1;
  }
  std::map<std::string, unsigned long long> sizes;
  for (const std::string& f : plan.later) {
    const std::string to = page + "/game/" + f;
    if (!ReadFile(stage + "/" + f, &bytes) || !MakeDirs(to.substr(0, to.find_last_of('/'))) ||
        !WriteFile(to, bytes)) {
      fprintf(stderr, "%s: cannot write\n", to.c_str());
      return 1;
    }
    sizes[f] = bytes.size();
  }
  std::map<std::string, unsigned long long> programs;
  for (const char* name : kEngineFiles) {
    if (!CopyFile(r.engine + "/" + name, page + "/" + name)) {
      fprintf(stderr, "%s/%s: cannot copy the engine's file\n", r.engine.c_str(), name);
      return 1;
    }
  }
  struct stat st;
  if (stat((r.engine + "/hollowmere.wasm").c_str(), &st) == 0)
    programs["hollowmere.wasm"] = static_cast<unsigned long long>(st.st_size);
  std::string html;
  if (!WriteFile(page + "/game-files.js", WebFilesScript(plan, sizes, programs)) ||
      !ReadFile(r.engine + "/index.html", &html) ||
      !WriteFile(page + "/index.html", WebPageHtml(html, title))) {
    fprintf(stderr, "%s: cannot write the page\n", page.c_str());
    return 1;
  }
  // The fonts' licences, where a player finds them.
  for (const std::string& f : files) {
    const std::string suffix = "-license.txt";
    const size_t slash = f.find_last_of('/');
    if (f.compare(0, 14, "resource/font/") == 0 && f.size() > suffix.size() &&
        f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
      CopyFile(game + "/" + f, page + "/" + f.substr(slash + 1));
  }
  printf(
      "%s: the first download %zu files (%llu bytes), %zu on their own (%zu at the "
      "story's start)\n",
      page.c_str(), plan.first.size(), firstBytes, plan.later.size(), plan.start.size());
  return 0;
}

}  // namespace

int PackageWeb(const WebPackageRequest& r) {
  const std::string game = GameFolderOf(r.story);
  if (game.empty()) {
    fprintf(stderr, "%s: not a story: no resource/ in it or in its game/ folder\n",
            r.story.c_str());
    return 1;
  }
  // The page is named by the story's settings; a game folder without them is the engine's
  // own demo's, named as the engine.
  std::string name = "hollowmere", title = "Hollowmere", version;
  if (IsFile(game + "/" + kStorySettingsFile)) {
    StorySettings settings;
    if (!ReadSettings(game, &settings)) return 1;
    PackageIdentity p;
    std::vector<std::string> problems;
    if (!MakePackageIdentity(settings, false, std::string(), &p, &problems)) {
      for (const std::string& why : problems)
        fprintf(stderr, "%s: %s\n", game.c_str(), why.c_str());
      return 1;
    }
    name = p.name;
    title = p.title;
    version = p.version;
  }
  for (const char* f : kEngineFiles) {
    if (!IsFile(r.engine + "/" + f)) {
      fprintf(stderr,
              "hollowmere-script package --web: --engine must name the engine's web folder "
              "(build-web/engine, made by scripts/build-web.sh); %s/%s is missing\n",
              r.engine.c_str(), f);
      return 1;
    }
  }
  if (!IsFile(kFilePackager)) {
    fprintf(stderr,
            "hollowmere-script package --web: %s is missing: install Debian's emscripten "
            "package (scripts/build-web.sh does)\n",
            kFilePackager);
    return 1;
  }
  if (!IsFile(r.replay)) {
    fprintf(stderr,
            "%s: no replay program there: the title is run by it to learn its files (give "
            "it with --replay)\n",
            r.replay.c_str());
    return 1;
  }
  const std::string page = r.outDir + "/" + name + (version.empty() ? "" : "-" + version) + "-web";
  if (!MakeDirs(r.outDir)) {
    fprintf(stderr, "%s: cannot create the output folder: %s\n", r.outDir.c_str(), strerror(errno));
    return 1;
  }
  RemoveTree(page, 0);
  std::string pattern = r.outDir + "/.package-XXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  if (!MakeDirs(page) || !mkdtemp(folder.data())) {
    fprintf(stderr, "%s: cannot make the page's folder: %s\n", page.c_str(), strerror(errno));
    return 1;
  }
  const std::string work = folder.data();
  // The replay program runs in a folder of its own: named from anywhere.
  WebPackageRequest request = r;
  if (char* whole = realpath(r.replay.c_str(), nullptr)) {
    request.replay = whole;
    free(whole);
  }
  const int code = BuildPage(request, game, title, page, work);
  RemoveTree(work, 0);
  if (code != 0) RemoveTree(page, 0);
  return code;
}

#endif

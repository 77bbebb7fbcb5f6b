// The web page of a story (hollowmere-script package --web): a folder any static web
// server serves, holding
//   index.html, page.js, page.css, progress.js   the engine's page, titled by the story
//   hollowmere.js, hollowmere.wasm               the engine's program for the web
//   game.data, game-data.js                      the first download: the files the title
//                                                opens (Emscripten's file packager's)
//   game/resource/...                            every other file, fetched on its own as
//                                                the story comes to it
//   game-files.js                                their list
// The title's files are those the native replay program opens while it shows the title
// (in the story's language and in each translation's); those of the story's start are
// fetched while the title shows. Each PNG is recompressed losslessly (optipng) and each
// font gets a subset of the characters the story and the engine use, when those tools are
// there.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

struct WebPackageRequest {
  std::string story;   // the story's folder (with game/ in it) or its game folder
  std::string outDir;  // the page is written to outDir/NAME-VERSION-web
  std::string engine;  // the engine's web folder (build-web/engine)
  std::string replay;  // the native replay program that runs the title
};

// Which of the game folder's files (folders, with a trailing '/', are skipped) come in the
// first download (those the title opened, and any whose name a page cannot ask for on its
// own, the fonts the first words are drawn with, the story's settings and scripts) and
// which come later, marking those the story's start opened.
struct WebDownloads {
  std::vector<std::string> first;
  std::vector<std::string> later;
  std::set<std::string> start;  // of later
};
WebDownloads PlanWebDownloads(const std::vector<std::string>& files,
                              const std::vector<std::string>& titleOpened,
                              const std::vector<std::string>& startOpened);

// game-files.js: the files on their own with their sizes (1 after the size for those of the
// story's start), and the programs' sizes (for the progress bar).
std::string WebFilesScript(const WebDownloads& plan,
                           const std::map<std::string, unsigned long long>& sizes,
                           const std::map<std::string, unsigned long long>& programs);
// The engine's index.html with the story's title as the page's.
std::string WebPageHtml(const std::string& engineHtml, const std::string& title);

// Writes the page and prints where; the exit code (0, or 1 with the reasons on standard
// error).
int PackageWeb(const WebPackageRequest& r);

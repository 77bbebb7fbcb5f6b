// The names of the files a run reads, kept on request: a web page's packager
// runs the title with it to learn which files the page's first download must
// hold (the rest are downloaded as the story comes to them).
#include "platform/opened_files.h"

#include <stdio.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxOpenedFiles = 4096;
constexpr size_t kMaxOpenedNameBytes = 1024;

struct OpenedFiles {
  std::mutex lock;  // the picture and file workers open files too
  bool noting = false;
  std::vector<std::string> names;  // in the order first opened
  std::set<std::string> seen;
};
OpenedFiles opened;

}  // namespace

void StartNotingOpenedFiles() {
  std::lock_guard<std::mutex> hold(opened.lock);
  opened.noting = true;
}

void NoteOpenedFile(const char* path) {
  if (!path || !path[0]) return;
  std::lock_guard<std::mutex> hold(opened.lock);
  if (!opened.noting || opened.names.size() >= kMaxOpenedFiles) return;
  // One spelling for each file: '/' between folders, no leading "./".
  std::string name(path);
  if (name.size() > kMaxOpenedNameBytes) return;
  for (char& c : name)
    if (c == '\\') c = '/';
  while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
  if (name.empty() || !opened.seen.insert(name).second) return;
  opened.names.push_back(name);
}

bool WriteOpenedFiles(const char* path) {
  if (!path || !path[0]) return false;
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> hold(opened.lock);
    names = opened.names;
  }
  FILE* out = fopen(path, "wb");
  if (!out) return false;
  for (const std::string& name : names) fprintf(out, "%s\n", name.c_str());
  const bool written = !ferror(out);
  return fclose(out) == 0 && written;
}

// A web page downloads the game folder's files as the game comes to them: the
// page's first download holds the title's files, and every other file of the
// folder stands in the page's file system as an empty placeholder until its
// bytes have arrived (src/platform/web/files.js). Opening a placeholder waits
// for its download; the story names the files of its next lines so that they
// arrive before that. A file that cannot be downloaded is removed, and the
// game goes on as it does without a missing file. Elsewhere the game's files
// are on a disk and everything here returns at once.
#include <string>
#include <vector>

#include "platform/picture_ahead.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 1 when the file is a placeholder whose bytes are still to come.
EM_JS(int, hollowmere_download_pending, (const char* path),
      { return Module.webFiles && Module.webFiles.pending(UTF8ToString(path)) ? 1 : 0; });

// Hands the page its turn until the file has arrived or failed.
EM_ASYNC_JS(int, hollowmere_download_wait, (const char* path),
            { return await Module.webFiles.wait(UTF8ToString(path)); });

// Starts downloads of the files at paths[0..count-1]; the list replaces the
// one before it.
EM_JS(void, hollowmere_download_ahead, (const char* const* paths, int count), {
  if (!Module.webFiles) return;
  var names = [];
  for (var i = 0; i < count; i++) names.push(UTF8ToString(HEAPU32[(paths >> 2) + i]));
  Module.webFiles.ahead(names);
});

namespace {

constexpr int kMaxAhead = 16;  // files named at a time
std::vector<std::string> lastAhead;

}  // namespace

void WaitForDownload(const char* path) {
  if (path && path[0] && hollowmere_download_pending(path)) hollowmere_download_wait(path);
}

void DownloadAhead(const char* const* paths, int count) {
  if (!paths || count < 0) return;
  std::vector<std::string> list;
  for (int i = 0; i < count && (int)list.size() < kMaxAhead; i++)
    if (paths[i] && paths[i][0]) list.push_back(paths[i]);
  // The story names its list every frame; only a changed one goes to the page.
  if (list == lastAhead) return;
  lastAhead = list;
  std::vector<const char*> names;
  for (const std::string& p : list) names.push_back(p.c_str());
  hollowmere_download_ahead(names.data(), (int)names.size());
}

bool FetchesFilesAhead() {
  return true;
}

void FilesAhead(const char* const* paths, int count) {
  if (!paths || count < 0) return;
  // A translation shows its own picture in place of the story's.
  std::vector<std::string> local;
  for (int i = 0; i < count && i < kMaxAhead; i++)
    if (paths[i] && paths[i][0]) local.push_back(LocalizedPicturePath(paths[i]));
  std::vector<const char*> names;
  for (const std::string& p : local) names.push_back(p.c_str());
  DownloadAhead(names.data(), (int)names.size());
}

#else

void WaitForDownload(const char*) {}
void DownloadAhead(const char* const*, int) {}
bool FetchesFilesAhead() {
  return false;
}
void FilesAhead(const char* const*, int) {}

#endif

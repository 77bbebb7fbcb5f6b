/*
 * Creates a uniquely named folder with mkdtemp, leaving the path empty on failure so ok() reports
 * it. The destructor first adds owner permissions to every entry that is not a symlink, then
 * removes the whole tree. Errors only land in error codes, so neither destructor throws. The
 * working folder is switched, and it is restored only if the switch succeeded.
 */
#include "temporary_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
  const char* tmp = getenv("TMPDIR");
  const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hollowmere-test-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) path_ = buf.data();
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // Read-only folders made by a test must become writable to be removed.
  for (fs::recursive_directory_iterator it(path_, ec), end; it != end && !ec; it.increment(ec)) {
    // Symlinks are skipped so that their targets outside the folder keep their permissions.
    if (!it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

WorkingFolderScope::WorkingFolderScope(const std::string& folder) {
  std::error_code ec;
  previous_ = fs::current_path(ec).string();
  if (folder.empty() || ec) return;
  fs::current_path(folder, ec);
  entered_ = !ec;
}

WorkingFolderScope::~WorkingFolderScope() {
  std::error_code ec;
  if (entered_) fs::current_path(previous_, ec);
}

// Throw-away folders for tests: a fresh empty folder under the system's
// temporary folder ($TMPDIR, else /tmp), removed with all it holds (read-only
// parts too) when the object goes; and such a folder made the working folder
// for as long as the object lives, for code that reads and writes relative
// to it.
#pragma once
#include <string>

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// Makes an existing folder the working folder for as long as the object lives.
class WorkingFolderScope {
 public:
  explicit WorkingFolderScope(const std::string& folder);
  ~WorkingFolderScope();  // back to the previous working folder
  WorkingFolderScope(const WorkingFolderScope&) = delete;
  WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;
  bool ok() const { return entered_; }

 private:
  std::string previous_;
  bool entered_ = false;
};

// A temporary folder that is the working folder while the object lives.
class ScopedWorkingFolder {
 public:
  const std::string& path() const { return folder_.path(); }
  bool ok() const { return folder_.ok() && scope_.ok(); }

 private:
  TemporaryFolder folder_;
  WorkingFolderScope scope_{folder_.path()};  // left before the folder is removed
};

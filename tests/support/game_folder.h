// Test support: a throw-away game folder, fixture scripts in Shift-JIS, and
// runs of the replay program with its trace read back.
#pragma once
#include <string>
#include <vector>

#include "temporary_folder.h"

// UTF-8 to Shift-JIS (CP932); throws nothing, unconvertible characters become '?'.
std::string ToSjis(const std::string& utf8);
std::string ToUtf8(const std::string& sjis);

struct ReplayResult {
  int exitCode = -1;
  std::string trace;  // the whole trace file
  std::string stdoutText;
  std::string stderrText;
  std::vector<std::string> lines() const;                          // trace lines
  std::vector<std::string> frame(int k) const;                     // trace lines of frame k
  std::vector<std::string> grep(const std::string& needle) const;  // lines containing needle
};

// Searches over a replay's trace. A trace line starts with its frame number.
// Whether any of the lines contains needle.
bool Has(const std::vector<std::string>& lines, const std::string& needle);
// Whether frame k's trace holds needle.
bool FrameHas(const ReplayResult& run, int frame, const std::string& needle);
// The first frame whose trace holds needle, or -1.
int FirstFrameWith(const ReplayResult& run, const std::string& needle);
// The frame number a trace line starts with.
int FrameOf(const std::string& line);

class GameFolder {
 public:
  // A fresh empty folder under the system temp folder, removed with the object.
  const std::string& path() const { return folder_.path(); }
  // Writes resource/text/<name>.txt: the UTF-8 lines converted to Shift-JIS,
  // each ended by CR LF.
  void WriteScript(const std::string& name, const std::vector<std::string>& utf8Lines);
  // Writes raw bytes to a path relative to the folder (folders created).
  void WriteFile(const std::string& relPath, const std::string& bytes);
  // Writes a small solid-colour PNG (w x h) at relPath.
  void WritePng(const std::string& relPath, int w, int h, unsigned rgba = 0xFFFFFFFF);
  // Writes a short silent WAV-in-MP3-name file that the sound loader accepts
  // and that lasts `millis` milliseconds.
  void WriteSound(const std::string& relPath, int millis = 500);
  // The title's, the menu's and the staff roll's pictures (4x4, white), the
  // black fade picture and the title music and system sounds.
  void WriteSystemResources();
  // The fonts the game ships (resource/font/ of the built game folder), for
  // text measured as players see it.
  void WriteShippedFonts();
  std::string ReadFile(const std::string& relPath) const;
  bool Exists(const std::string& relPath) const;
  // Removes what a run saved (savedata/'s files), so the next run starts as
  // the first did: the title shows Continue only where a save exists.
  void RemoveSaves();
  // Runs hollowmere-replay in this folder with the log text; extraArgs are
  // put before the log path. The trace is always requested.
  ReplayResult Replay(const std::string& log, const std::vector<std::string>& extraArgs = {});

 private:
  TemporaryFolder folder_;
};

// Test support: temp game folders and replay runs.
#include "support/game_folder.h"

std::string ToSjis(const std::string& utf8) { return utf8; }
std::string ToUtf8(const std::string& sjis) { return sjis; }
std::vector<std::string> ReplayResult::lines() const { return {}; }
std::vector<std::string> ReplayResult::frame(int) const { return {}; }
std::vector<std::string> ReplayResult::grep(const std::string&) const { return {}; }
GameFolder::GameFolder() {}
GameFolder::~GameFolder() {}
void GameFolder::WriteScript(const std::string&, const std::vector<std::string>&) {}
void GameFolder::WriteFile(const std::string&, const std::string&) {}
void GameFolder::WritePng(const std::string&, int, int, unsigned) {}
void GameFolder::WriteSound(const std::string&, int) {}
std::string GameFolder::ReadFile(const std::string&) const { return {}; }
bool GameFolder::Exists(const std::string&) const { return false; }
ReplayResult GameFolder::Replay(const std::string&, const std::vector<std::string>&) { return {}; }

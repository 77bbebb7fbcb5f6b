// The replay program's input log parser on arbitrary text: it accepts or
// names a line, never crashes, and what it accepts is well formed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay_driver.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputLog log;
  int errorLine = 0;
  std::string error;
  if (ParseInputLog(text, &log, &errorLine, &error)) {
    int previous = 0;
    for (const ReplayEvent& e : log.events) {
      Check(e.frame >= previous);  // ordered by frame
      previous = e.frame;
      Check(e.kind >= ReplayKeyDown && e.kind <= ReplayEntryText);  // the last kind
      if (e.kind == ReplayKeyDown || e.kind == ReplayKeyUp) Check(e.a >= 0 && e.a < 256);
    }
  } else {
    Check(errorLine >= 1 && !error.empty());
  }
  // Key names: a name of at most a few bytes, in range when accepted.
  const std::string word = text.substr(0, 8);
  const int code = ParseKeyName(word);
  Check(code >= -1 && code < 256);
  return 0;
}

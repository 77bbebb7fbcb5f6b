/*
 * Writes the script variables, the call stack and the whole player names to a little-endian side
 * file stored next to a save record, and reads them back. The layout has a magic and version, a
 * variable count, fixed-width name/value pairs, a call depth with its lines, and then an optional
 * names part with its own magic, encoding, count and slot/length/bytes entries. Capture copies the
 * running game's globals into a SavedVariables, and the two Apply functions copy one back.
 * Decoding starts from defaults and stops at the first malformed part, so everything read before
 * that point is kept.
 */
#include "save/variable_file.h"

#include <cstdio>
#include <cstring>

#include "platform/cp932.h"
#include "platform/platform.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

namespace {

constexpr unsigned char kMagic[4] = {'H', 'M', 'V', 'R'};
constexpr unsigned char kNamesMagic[4] = {'H', 'M', 'N', 'M'};
constexpr uint32_t kVersion = 1;

// Writes the low byte first and moves the caller's pointer on by 4.
void Put32(unsigned char*& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) *out++ = static_cast<unsigned char>(v >> (8 * i));
}

// A bounded cursor: each getter returns false without moving `at` when fewer bytes remain than it
// needs.
struct Reader {
  const unsigned char* bytes;
  size_t size;
  size_t at = 0;
  bool Get32(uint32_t* v) {
    if (size - at < 4 || at > size) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    at += 4;
    return true;
  }
  bool GetBytes(void* out, size_t n) {
    if (at > size || size - at < n) return false;
    std::memcpy(out, bytes + at, n);
    at += n;
    return true;
  }
  // Copies exactly the field width; callers pass a zeroed buffer one byte larger, so the name
  // always ends terminated.
  bool GetName(char name[kVariableNameBytes]) {
    if (at > size || size - at < kVariableNameBytes) return false;
    std::memcpy(name, bytes + at, kVariableNameBytes);
    at += kVariableNameBytes;
    return true;
  }
};

}  // namespace

// Returns the number of bytes written. With 5 variables and depth 2, the names part starts at 12 +
// 5 × (kVariableNameBytes + 4) + 4 + 8 bytes.
size_t EncodeSavedVariables(const SavedVariables& saved, unsigned char* out) {
  unsigned char* p = out;
  std::memcpy(p, kMagic, 4);
  p += 4;
  Put32(p, kVersion);
  const int count = saved.table.count < 0               ? 0
                    : saved.table.count > kMaxVariables ? kMaxVariables
                                                        : saved.table.count;
  Put32(p, static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    char name[kVariableNameBytes] = {};
    // snprintf cuts a name that fills the table's slot and leaves the rest of the field zero, so
    // each entry has the same width.
    std::snprintf(name, sizeof name, "%s", saved.table.names[i]);
    std::memcpy(p, name, kVariableNameBytes);
    p += kVariableNameBytes;
    Put32(p, static_cast<uint32_t>(saved.table.values[i]));
  }
  const int depth = saved.callDepth < 0            ? 0
                    : saved.callDepth > kCallDepth ? kCallDepth
                                                   : saved.callDepth;
  Put32(p, static_cast<uint32_t>(depth));
  for (int i = 0; i < depth; ++i) Put32(p, static_cast<uint32_t>(saved.callLines[i]));
  // With no known encoding the names part is left out, and decoding then leaves namesEncoding at
  // its default.
  if (saved.namesEncoding != TextShiftJis && saved.namesEncoding != TextUtf8)
    return static_cast<size_t>(p - out);
  std::memcpy(p, kNamesMagic, 4);
  p += 4;
  Put32(p, static_cast<uint32_t>(saved.namesEncoding));
  // The count is patched after the loop, because empty slots are skipped.
  unsigned char* countAt = p;
  Put32(p, 0);
  uint32_t wholeCount = 0;
  for (int slot = 0; slot < kNameSlots; ++slot) {
    // Capping at kWholeNameBytes - 1 keeps every written length within what decoding accepts.
    const size_t length = strnlen(saved.wholeNames[slot], kWholeNameBytes - 1);
    if (length == 0) continue;
    Put32(p, static_cast<uint32_t>(slot));
    Put32(p, static_cast<uint32_t>(length));
    std::memcpy(p, saved.wholeNames[slot], length);
    p += length;
    ++wholeCount;
  }
  Put32(countAt, wholeCount);
  return static_cast<size_t>(p - out);
}

void DecodeSavedVariables(const unsigned char* bytes, size_t size, SavedVariables* saved) {
  *saved = SavedVariables{};
  // 12 bytes is the smallest header: magic, version and count.
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, kMagic, 4) != 0) return;
  Reader in{bytes, size};
  in.at = 4;
  uint32_t version = 0, count = 0;
  if (!in.Get32(&version) || version != kVersion || !in.Get32(&count)) return;
  if (count > static_cast<uint32_t>(kMaxVariables)) count = kMaxVariables;
  for (uint32_t i = 0; i < count; ++i) {
    char name[kVariableNameBytes + 1] = {};
    uint32_t value = 0;
    if (!in.GetName(name) || !in.Get32(&value)) return;
    // An invalid or repeated name is skipped, but its bytes are already consumed, so later entries
    // stay aligned. For a duplicate, the first value wins.
    if (!IsVariableName(name)) continue;
    VariableTable& t = saved->table;
    bool duplicate = false;
    for (int k = 0; k < t.count && !duplicate; ++k) duplicate = std::strcmp(t.names[k], name) == 0;
    if (duplicate) continue;
    std::memcpy(t.names[t.count], name, kVariableNameBytes);
    t.values[t.count] = static_cast<int32_t>(value);
    ++t.count;
  }
  uint32_t depth = 0;
  if (!in.Get32(&depth)) return;
  if (depth > static_cast<uint32_t>(kCallDepth)) depth = kCallDepth;
  for (uint32_t i = 0; i < depth; ++i) {
    uint32_t line = 0;
    if (!in.Get32(&line)) return;
    // A call's line lies within the script; anything else is dropped with
    // the calls after it.
    if (line >= static_cast<uint32_t>(kScriptLines)) return;
    saved->callLines[saved->callDepth++] = static_cast<int>(line);
  }
  // The names part, when there is one: a name that is not whole (empty, too
  // long, holding a zero, or for a slot past the ten) ends it.
  unsigned char magic[4] = {};
  uint32_t encoding = 0, wholeCount = 0;
  if (!in.GetBytes(magic, 4) || std::memcmp(magic, kNamesMagic, 4) != 0) return;
  if (!in.Get32(&encoding) || (encoding != TextShiftJis && encoding != TextUtf8)) return;
  if (!in.Get32(&wholeCount)) return;
  // The encoding is set before any names are read, so a names list cut short still keeps it.
  saved->namesEncoding = static_cast<int>(encoding);
  if (wholeCount > static_cast<uint32_t>(kNameSlots)) wholeCount = kNameSlots;
  for (uint32_t i = 0; i < wholeCount; ++i) {
    uint32_t slot = 0, length = 0;
    char name[kWholeNameBytes] = {};
    if (!in.Get32(&slot) || !in.Get32(&length)) return;
    // strnlen rejects a name holding a zero. The zeroed buffer and the length cap keep the copy
    // terminated.
    if (slot >= static_cast<uint32_t>(kNameSlots) || length == 0 ||
        length > static_cast<uint32_t>(kWholeNameBytes - 1) || !in.GetBytes(name, length) ||
        strnlen(name, length) != length)
      return;
    std::memcpy(saved->wholeNames[slot], name, sizeof name);
  }
}

// For example, "savedata/data3.dat" becomes "savedata/data3.var". A null path, a path of 100 or
// more characters, or one not ending in ".dat" gives an empty string. The 5-byte copy includes the
// terminator.
void VariablePathFor(const char* recordPath, char out[100]) {
  out[0] = 0;
  const size_t n = recordPath != nullptr ? strnlen(recordPath, 100) : 100;
  if (n < 4 || n >= 100 || std::strcmp(recordPath + n - 4, ".dat") != 0) return;
  std::memcpy(out, recordPath, n - 4);
  std::memcpy(out + n - 4, ".var", 5);
}

void CaptureSavedVariables(SavedVariables* saved) {
  saved->table = variables;
  saved->namesEncoding = GetTextEncoding();
  std::memcpy(saved->wholeNames, names.whole, sizeof saved->wholeNames);
  saved->callDepth = interp.callDepth;
  for (int i = 0; i < kCallDepth; ++i) saved->callLines[i] = interp.callLines[i];
}

// Clears every whole name first, so with an unknown encoding none is restored and nothing is
// converted.
void ApplySavedNames(const SavedVariables& saved) {
  for (auto& whole : names.whole) std::memset(whole, 0, sizeof whole);
  const int saidIn = saved.namesEncoding;
  if (saidIn != TextShiftJis && saidIn != TextUtf8) return;
  for (int slot = 0; slot < kNameSlots; ++slot) {
    const char* whole = saved.wholeNames[slot];
    if (whole[0] == 0) continue;
    // Only the name the record's slot holds cut (a side file left beside a
    // record written without one names another).
    const size_t length = strnlen(whole, kWholeNameBytes - 1);
    // A whole name is restored only when it is longer than its cut and the slot holds exactly that
    // cut. For example, if a 7-byte whole name cuts to 5 bytes, the slot must hold those 5 bytes.
    const size_t cut = WholeCharacterBytes(whole, length, kNameSlotBytes - 1, saidIn == TextUtf8);
    const char* held = names.slots[slot];
    if (cut == length || strnlen(held, kNameSlotBytes) != cut || std::memcmp(held, whole, cut) != 0)
      continue;
    std::memcpy(names.whole[slot], whole, length);
  }
  // Names saved under the other encoding are converted to the current one, along with the page's
  // speaker name.
  const int now = GetTextEncoding();
  if (saidIn == now) return;
  ConvertNames(saidIn, now);
  ConvertTextField(page.speakerName, sizeof page.speakerName, now == TextUtf8);
}

// Names are not touched here; ApplySavedNames restores them separately.
void ApplySavedVariables(const SavedVariables& saved) {
  variables = saved.table;
  interp.callDepth = saved.callDepth;
  for (int i = 0; i < kCallDepth; ++i) interp.callLines[i] = saved.callLines[i];
}

void ReadSavedVariables(const char* recordPath, SavedVariables* saved) {
  FinishFileWork();  // an autosave still being written comes first
  char path[100];
  VariablePathFor(recordPath, path);
  // The static buffer is shared by every call. With no path, or a failed read, the size passed is
  // 0 and decoding leaves the defaults.
  static unsigned char bytes[kVariableFileMaxBytes];
  const long n = path[0] != 0 ? ReadFileBounded(path, bytes, sizeof bytes) : 0;
  DecodeSavedVariables(bytes, n > 0 ? static_cast<size_t>(n) : 0, saved);
}

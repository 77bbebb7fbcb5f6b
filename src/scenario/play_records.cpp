/*
 * Copies the play records out and back through ForEachPlayRecord; a reset puts back a
 * default-constructed PlayRecords.
 */
#include "scenario/play_records.h"

void CopyPlayRecords(PlayRecords& out) {
  ForEachPlayRecord(out, [](auto& kept, const auto& live) { kept = live; });
}

void PutBackPlayRecords(const PlayRecords& from) {
  ForEachPlayRecord(from, [](const auto& kept, auto& live) { live = kept; });
}

void ResetPlayRecords() {
  static const PlayRecords kFresh{};
  PutBackPlayRecords(kFresh);
}

// The autosave: one record file and its variables' side file, replaced
// together as the quick save's are.
#include "shell/autosave.h"

#include <cstdio>

#include "core/scene.h"
#include "save/latest_save.h"
#include "save/save_files.h"
#include "shell/save_screen.h"

namespace {

void WriteAutosaveAtBoundary() {
  WriteAutosave();
}

}  // namespace

bool WriteAutosave() {
  FillSaveRecord();
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(saveData.record, bytes);
  if (!WriteRecordWithVariables(kAutosavePath, bytes)) {
    std::fprintf(stderr, "hollowmere: the autosave could not be written; the previous one stays\n");
    return false;
  }
  WriteFileSaveSideFiles(kAutosavePath);  // the load screen's date and picture
  NoteLatestSave(kLatestAuto);
  return true;
}

void UseAutosave() {
  SetAutosaveWriter(WriteAutosaveAtBoundary);
}

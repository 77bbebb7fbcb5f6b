// The autosave: one record file and its variables' side file, replaced
// together as the quick save's are. The frame where the story changes scene
// takes what is saved (the record, the variables, the date, the picture of
// the screen); the files are written by the file work off the frame, since
// their flushes to the disk can take longer than a frame.
#include "shell/autosave.h"

#include <cstdio>

#include "core/scene.h"
#include "platform/platform.h"
#include "save/file_save_info.h"
#include "save/latest_save.h"
#include "save/save_files.h"
#include "shell/save_screen.h"

namespace {

// What one autosave writes, taken in its frame.
struct AutosaveWrite {
  unsigned char record[kSaveRecordBytes] = {};
  SavedVariables variables;
  SaveDate date;
  bool written = false;  // the record and its variables replaced the previous ones
};

void WriteAutosaveRecord(void* data) {
  AutosaveWrite* save = static_cast<AutosaveWrite*>(data);
  save->written = WriteRecordWithVariablesOf(kAutosavePath, save->record, save->variables);
  if (!save->written) {
    std::fprintf(stderr, "hollowmere: the autosave could not be written; the previous one stays\n");
    return;
  }
  if (!WriteFileSaveDateOf(kAutosavePath, save->date)) {
    char info[100];
    FileSaveInfoPath(kAutosavePath, info);
    RemoveFileName(info);
    std::fprintf(stderr, "hollowmere: %s was saved without its date\n", kAutosavePath);
  }
  NoteLatestSave(kLatestAuto);
}

// After the picture: a picture written beside a record that could not be
// replaced is not that record's, and is removed (shown as missing).
void FinishAutosave(void* data) {
  AutosaveWrite* save = static_cast<AutosaveWrite*>(data);
  if (!save->written) {
    char picture[100];
    FileSavePicturePath(kAutosavePath, picture);
    RemoveFileName(picture);
  }
  delete save;
}

void WriteAutosaveAtBoundary() {
  WriteAutosave();
}

}  // namespace

void WriteAutosave() {
  FinishFileWork();  // the autosave before this one is on the disk
  FillSaveRecord();
  AutosaveWrite* save = new AutosaveWrite;
  EncodeSaveRecord(saveData.record, save->record);
  save->variables = saveData.variables;
  save->date = PresentSaveDate();
  DoFileWorkOffFrame(WriteAutosaveRecord, save);
  // The picture of the screen is taken now; the file work writes it after
  // the record, and FinishAutosave runs after both.
  WriteFileSavePicture(kAutosavePath, true);
  DoFileWorkOffFrame(FinishAutosave, save);
}

void UseAutosave() {
  SetAutosaveWriter(WriteAutosaveAtBoundary);
}

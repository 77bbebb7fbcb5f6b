// Name entry (I) and script-set names (P).
#include "scenario/name_entry.h"

NameSlots names;
NameEntryState nameEntry;

void StartNameEntry(int) {}
void NameEntryStep() {}
void SetNameFromScript(int, const char*) {}
int ValidateName(const char*) { return 0; }

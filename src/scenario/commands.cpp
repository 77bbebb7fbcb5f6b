// The script command table.
#include "scenario/commands.h"

void ExecuteCommand(unsigned char) {}

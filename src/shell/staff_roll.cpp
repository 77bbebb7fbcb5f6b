#include "shell/staff_roll.h"

StaffRollState staffRoll;

void RunStaffRoll() {}

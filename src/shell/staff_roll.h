// The staff roll: two credit pictures scroll up, then back to the title.
#pragma once

struct StaffRollState {
  int rollTopImage = 0;
  int rollBottomImage = 0;
  int rollTopY = 800;
  int rollBottomY = 800;
  int rollShown = 0;
};
extern StaffRollState staffRoll;

void RunStaffRoll();

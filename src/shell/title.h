// The title scene: start and load buttons over the title picture.
#pragma once

#include "shell/title_screen.h"

void RunTitle();

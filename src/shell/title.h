// The title screen: start and load buttons over the title picture.
#pragma once

void OpenTitle();
void RunTitle();
void CloseTitle();

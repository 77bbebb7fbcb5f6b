#include "shell/title.h"

void OpenTitle() {}
void RunTitle() {}
void CloseTitle() {}

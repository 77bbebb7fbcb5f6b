// hollowmere-replay: runs the game from an input log.
#include "shell/main_loop.h"

int main() { return RunGame(); }

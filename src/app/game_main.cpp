// The game: no arguments, always exit code 0.
#include "shell/main_loop.h"

int main() { return RunGame(); }

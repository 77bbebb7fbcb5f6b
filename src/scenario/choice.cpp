// The choice window: option lines read from the script, chosen by keys or mouse.
#include "scenario/choice.h"

ChoiceWindow choice;

void OpenChoice(int) {}
void ChoiceInput() {}
void DrawChoice() {}
void CloseChoice() { choice = ChoiceWindow{}; }

/*
 * Holds the single shared InputState record that the frame loop and every screen read and consume.
 */
#include "shell/input.h"

InputState input;

void SampleInput() {}

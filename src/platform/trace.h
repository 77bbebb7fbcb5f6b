// The kit-call trace: one line per traced operation, "<frame> <Operation> ...".
// The replay program writes it to a file; tests may collect it in memory.
#pragma once
#include <string>

// Appends every trace line (with its newline) to sink; nullptr stops.
void SetTraceSink(std::string* sink);
// The frame number printed at the start of each line (the replay clock sets
// it; tests may set it themselves).
void SetTraceFrame(int frame);
int TraceFrame();
// Seeds RandomInt's generator.
void SeedRandom(unsigned long long seed);

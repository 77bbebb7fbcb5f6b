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
// Writes "<frame> " + the formatted text + "\n" to the sink(s).
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool TraceActive();
// Writes the trace to a file as well as (or instead of) the string sink.
bool OpenTraceFile(const char* path);
void CloseTraceFile();
// Live handles and cached rendered texts, for reports of memory use.
int LiveImageCount();
int LiveSoundCount();
int CachedTextCount();
// Seeds RandomInt's generator.
void SeedRandom(unsigned long long seed);

// The kit-call trace.
#include "platform/trace.h"

static std::string* traceSink = nullptr;
static int traceFrame = 0;
void SetTraceSink(std::string* sink) { traceSink = sink; }
void SetTraceFrame(int frame) { traceFrame = frame; }
int TraceFrame() { return traceFrame; }

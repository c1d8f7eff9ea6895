#ifndef ZU_TRACE_H
#define ZU_TRACE_H

// Trace lines of the protocol library: what it refused of the server's
// messages. The program says where they go; without a sink they go nowhere.
#include "TmyFatal.h"

typedef void (*ZuTraceSink)(const char* line);

void ZuSetTraceSink(ZuTraceSink sink);

// One line, cut to a few hundred characters.
void ZuTrace(const char* format, ...) TMY_PRINTF_FORMAT(1, 2);

#endif

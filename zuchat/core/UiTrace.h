#ifndef ZUCHAT_UI_TRACE_H
#define ZUCHAT_UI_TRACE_H

// The record of what the place asked of windows and programs that stand in
// for the real ones (people list, avatar windows, chat tabs, balloons, the
// DDE clients). Whole-program tests name a file in ZUCHAT_UI_LOG and read
// one line per request there; without the variable nothing is written.
// Never pass a password or other secret.
void ZuUiTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Whether the record is being kept: a caller whose line is costly to
// compose asks first.
bool ZuUiTraceOn();

#endif

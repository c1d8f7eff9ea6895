#ifndef ZUCHAT_UI_TRACE_H
#define ZUCHAT_UI_TRACE_H

// A trace of what the program did where another program cannot read it
// (the rows of its lists, the shell starts it refused, the DDE requests it
// answered). Whole-program tests name a file in ZUCHAT_UI_LOG and read one
// line per request there; without the variable nothing is written. Never
// pass a password or other secret.
void ZuUiTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Whether the record is being kept: a caller whose line is costly to
// compose asks first.
bool ZuUiTraceOn();

// With the trace on, every menu this thread drops is traced once its
// owner has prepared it: "menu" and, per item, "id:state:text" (state e
// enabled, g greyed, with c when checked; separators left out). Another
// program cannot read a menu's items, nor which one a key moved to: the
// trace also holds "menuloop enter|exit" around each menu loop and
// "menuselect ID|popup:N|none" for each move.
void ZuTraceMenus();

#endif

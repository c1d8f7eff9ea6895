#ifndef PINGWELL_PW_UI_TRACE_H
#define PINGWELL_PW_UI_TRACE_H

// A record of what the tracker's windows did, for whole-program tests: they
// name a file in PINGWELL_UI_LOG and read one line per event there; without
// the variable nothing is written. Never pass a password or other secret.
void PwUiTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Whole-program tests name a file in PINGWELL_BOX_LOG: every message box is
// written there (caption and text on one line) and answered at once.
void PwInstallBoxLog();

#endif

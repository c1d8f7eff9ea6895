#ifndef TESTS_CHATPROBE_PROBE_LOOP_H
#define TESTS_CHATPROBE_PROBE_LOOP_H

// Runs the program's event loop for up to ms milliseconds: socket events on
// the host, the window message loop on the target.
void ProbePump(int ms);

#endif

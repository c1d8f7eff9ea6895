#ifndef AFX_DDE_OFF_THREAD_H
#define AFX_DDE_OFF_THREAD_H

#include <windows.h>

#include <string>
#include <vector>

// A DDE client conversation held wholly on the calling thread, for a job's
// own thread (AfxOffThread.h): the thread gets a DDE instance of its own,
// and neither the window thread's instance nor its loops are touched. The
// window thread's conversations go through AfxDdeClientTransaction.
//
// Connects to service|topic, executes each command in order (the text
// with its terminating zero, each waiting at most timeoutMs for the peer),
// and ends the conversation and the instance. failed (when given) receives
// how many commands the peer did not take. False when no conversation
// could be made.
bool AfxDdeExecuteAll(const char* service, const char* topic, const std::vector<std::string>& commands,
                      DWORD timeoutMs, int* failed = nullptr);

#endif

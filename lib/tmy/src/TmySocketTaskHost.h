#ifndef TMY_SOCKET_TASK_HOST_H
#define TMY_SOCKET_TASK_HOST_H

// Host only: the event loop that stands in for the task window. It delivers
// posted messages (start events, lookup replies) first, then waits up to
// timeoutMs in poll() and turns readiness into WSAAsyncSelect-style events.
// Returns the number of events delivered.
int TmyRunSocketEvents(int timeoutMs);

#endif

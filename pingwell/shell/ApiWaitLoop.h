#ifndef PINGWELL_API_WAIT_LOOP_H
#define PINGWELL_API_WAIT_LOOP_H

// One round of the flat API's nested wait, at most about maxMs long: on
// the target the window messages of that while, on the host a round of the
// socket events. False when the program was told to quit (the quit message
// is posted again so the outer loop ends too).
bool ClientApiWaitRound(unsigned maxMs);

#endif

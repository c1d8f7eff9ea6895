#ifndef ZU_SWEEP_PANE_ROWS_H
#define ZU_SWEEP_PANE_ROWS_H

// The people pane behind the link: a reader whose place tells the pane's
// window-free rules and its outline tree of every arrival, move and leave,
// as the chat client's objects do.
#include "SweepTable.h"

namespace sweep {

extern const Reader kPeoplePane;

}  // namespace sweep

#endif

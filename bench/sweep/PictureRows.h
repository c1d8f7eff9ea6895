#ifndef ZU_SWEEP_PICTURE_ROWS_H
#define ZU_SWEEP_PICTURE_ROWS_H

// The chat client's picture fetches behind the link: a reader whose place
// offers each arriving member's picture to the client's fetch queue, and
// whose members ask for the next picture at each reply, as the chat
// client's person objects do while pictures load on their own.
#include <vector>

#include "SweepTable.h"

namespace sweep {

std::vector<Row> PictureRows();

}  // namespace sweep

#endif

#ifndef ZU_SWEEP_CLIENT_ROWS_H
#define ZU_SWEEP_CLIENT_ROWS_H

// State of the chat client's that the link's messages build, behind the
// link: the picture fetches (each arriving member's picture offered to the
// client's fetch queue, each reply asking for the next, as the person
// objects do while pictures load on their own) and the scroll list's rows
// a Locate answer adds.
#include <string>
#include <vector>

#include "SweepTable.h"

namespace sweep {

std::vector<Row> ClientRows();

// A Locate answer (message 10) holding one record per name, in that order;
// LinkRows.cpp writes it.
Frames LocateAnswer(const std::vector<std::string>& names);

}  // namespace sweep

#endif

#ifndef ZU_SWEEP_WORLD_OUTCOME_H
#define ZU_SWEEP_WORLD_OUTCOME_H

// How the library's test world took a row's input: "read" while its link
// lives, else the refusal that closed it.
#include <string>

#include "ZuPlaceWorld.h"

namespace sweep {

inline std::string WorldOutcome(const PlaceWorld& world) {
    if (world.LinkAlive()) return "read";
    std::pair<int, int> error = world.LastError();
    if (error.first < 0) return "link closed";
    return "refused " + std::to_string(error.first) + "/" + std::to_string(error.second);
}

}  // namespace sweep

#endif

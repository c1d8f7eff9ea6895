/*
 * Compares a live count with the bound; own windows pass regardless and may exceed it.
 */
#include "WindowQuota.h"

CWindowQuota::Verdict CWindowQuota::Ask(bool own) {
    if (own || live_ < bound_) return Granted;
    if (reported_) return Refused;
    reported_ = true;
    return RefusedFirst;
}

void CWindowQuota::Freed() {
    if (live_ > 0) --live_;
    if (live_ < bound_) reported_ = false;
}

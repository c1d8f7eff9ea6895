#ifndef ZUCHAT_WINDOW_QUOTA_H
#define ZUCHAT_WINDOW_QUOTA_H

// The one count of the windows a place makes per object it shows (persons,
// groups, tours, games): a place can ask for tens of thousands, and the
// system refuses every window of the process (dialogs, menus, balloons)
// past its quota. Past the bound no further window is made, whoever's it
// would be; the user's own windows (his avatar, the group he is in) are
// always made. The refusal is said once each time the bound is reached,
// and a window freed goes to the next object that asks.
class CWindowQuota {
public:
    explicit CWindowQuota(int bound) : bound_(bound) {}

    enum Verdict {
        Granted,
        // Refused, and the first refusal since the count was last under
        // the bound: the caller says so.
        RefusedFirst,
        Refused,
    };
    // Whether a window may be made; a granted one is counted by Made once
    // it exists.
    Verdict Ask(bool own);
    void Made() { ++live_; }
    void Freed();

    int Live() const { return live_; }
    int Bound() const { return bound_; }

private:
    int bound_;
    int live_ = 0;
    bool reported_ = false;
};

#endif

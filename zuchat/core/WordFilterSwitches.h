#ifndef ZUCHAT_WORD_FILTER_SWITCHES_H
#define ZUCHAT_WORD_FILTER_SWITCHES_H

// What turns the word filter on. The WordFiltering setting, and the filter
// a sign-on URL forces with f=yes (until the next sign-on URL or community
// switch; a reconnect keeps it), filter every pane, balloon and instant
// message; the application's filter flag adds the room pane and balloons.
struct CWordFilterSwitches {
    bool setting = false;
    bool forced = false;
    bool flag = false;

    bool Enabled() const { return setting || forced; }
    bool Active() const { return Enabled() || flag; }
};

#endif

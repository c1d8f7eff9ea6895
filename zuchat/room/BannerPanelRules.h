#ifndef ZUCHAT_BANNER_PANEL_RULES_H
#define ZUCHAT_BANNER_PANEL_RULES_H

// The banner panel's geometry and its timer: which item it shows, when the
// default picture comes back and what a preview puts aside. The panel
// itself only loads and draws what these say.

struct BannerRect {
    int left, top, right, bottom;
};

class BannerPanelRules {
public:
    enum class Item { Default, Broadcast, File };
    enum class TickAction { None, ShowDefault, RestoreSaved };

    // The panel's area in its host and the 125 x 90 picture inside it.
    void SetPosition(int left, int top, int right, int bottom);
    const BannerRect& Panel() const { return m_panel; }
    const BannerRect& PictureRect() const { return m_picture; }
    // Strictly inside the panel: its edges do not count.
    bool HitTest(int x, int y) const;

    // The default picture is up; the timer leaves it alone.
    void ShowDefault();
    // A file picture is up (the keep flag stays as it is).
    void ShowFile() { m_item = Item::File; }
    // A received broadcast: permanent ones (number 5 = 2) stay through
    // every tick, others give way to the default at the first tick. It
    // ends a preview: nothing put aside comes back over it.
    void Receive(int permanence, int seconds);
    void ShowBroadcast() { m_item = Item::Broadcast; }
    // The sender's preview: the current item and interval are put aside
    // and come back at the first tick.
    void BeginPreview(int seconds);

    // Timer id 1 of the host; other ids are not the panel's.
    TickAction OnTick(int id);

    Item Current() const { return m_item; }
    Item SavedItem() const { return m_savedItem; }
    int Interval() const { return m_interval; }
    bool Keep() const { return m_keep; }
    bool InPreview() const { return m_preview; }
    // Milliseconds for the host timer of an interval in seconds. An exit
    // time of 0 or fewer seconds (the sender's to choose) gets one second,
    // the panel's unit: the broadcast is up for that second and the default
    // follows at the first tick, as for any non-permanent broadcast, where a
    // 0-ms timer would wake the program a hundred times a second for the
    // rest of the run (the panel's timer runs on after the default is back).
    // The longest is the longest period a window timer takes.
    static unsigned PeriodOf(int seconds);
    unsigned TimerPeriod() const { return PeriodOf(m_interval); }

private:
    BannerRect m_panel{0, 0, 134, 99};
    BannerRect m_picture{3, 3, 128, 93};
    Item m_item = Item::Default;
    int m_interval = 4;
    bool m_keep = true;
    bool m_preview = false;
    Item m_savedItem = Item::Default;
    int m_savedInterval = 0;
};

#endif

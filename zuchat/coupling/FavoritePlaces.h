#ifndef ZUCHAT_FAVORITE_PLACES_H
#define ZUCHAT_FAVORITE_PLACES_H

// The favourite places of the whole run: read from their file at start-up,
// written back at exit, offered in an owner-drawn menu of the main window
// and on the Quick Directory's favourites page.
#include <string>

#include "Afx.h"
#include "BrowserRules.h"
#include "FavoriteList.h"

class CFavoritePlaces {
public:
    enum { MenuCommand = 32857, PopupMenuId = 430 };

    // Reads the file the settings name (relative to the program folder).
    CFavoritePlaces();
    // Writes the file back when it could be opened and an entry was added
    // or removed: the new file beside it, then moved over it, so that a
    // failure keeps the old file (and the user is told).
    ~CFavoritePlaces();

    // The new entry, or null (an empty URL; or, and the user is told, the
    // same name and URL already listed, or a URL the file cannot keep).
    // The URL is kept whole with who chose it, and opened later with that
    // origin's powers.
    CFavoriteEntry* Add(const std::string& name, const CTaggedUrl& url, int population, int audience,
                        int capacity);
    void Remove(CFavoriteEntry* entry);
    void FillMenu(HMENU popup);
    void ShowPopupMenu(int x, int y);
    CFavoriteList& GetList() { return m_list; }
    const std::string& GetPath() const { return m_path; }

    // The entry whose menu item was drawn selected last, with who chose
    // it: command 32857 goes there.
    const CTaggedUrl& GetHighlighted() const { return m_highlighted; }
    void SetHighlighted(const CTaggedUrl& url) { m_highlighted = url; }

    static void MeasureMenuItem(MEASUREITEMSTRUCT* item);
    static void DrawMenuItem(const DRAWITEMSTRUCT* item);

private:
    CFavoriteList m_list;
    std::string m_path;
    bool m_opened = false;
    bool m_changed = false;
    CTaggedUrl m_highlighted;
};

#endif

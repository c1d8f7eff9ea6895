#ifndef ZUCHAT_LAYOUT_INFO_H
#define ZUCHAT_LAYOUT_INFO_H

// The proportions of the main window's panes that the user can save: the
// left column's width, the browser pane's height and the chat frame's
// height, by view mode, and the window rectangle.
#include <string>

struct CLayoutSizes {
    int barsHeight = 0;  // the top bar and the status bar together
    int docked = 0;      // height taken off the browser pane by a docked window
};

// Where the splitters go for one client size.
struct CLayoutResult {
    bool columnsSet = false;
    int column0 = 0, column1 = 0;  // main splitter
    int row0 = 0, row1 = 0;        // left splitter
    int paneAreaHeight = 0;
    int leftWidth = 0;
};

class CLayoutInfo {
public:
    void Clear();
    // Reads "%d,%d,%d,%d" (L, T0, H2, T3); anything else changes nothing.
    bool Parse(const std::string& text);
    std::string Format() const;
    void SetWindowRect(int x, int y, int width, int height);
    // The splitter sizes for view mode (0 Classic, 1 Browser, 2 Avatars,
    // 3 Text) in a client area of width by height.
    CLayoutResult Compute(int viewMode, int width, int height, const CLayoutSizes& sizes) const;

    int m_hasLayout = 0;
    int m_changed = 0;
    int m_left = 75, m_top0 = 60, m_height2 = 0, m_top3 = 20;
    int m_x = 0, m_y = 0, m_width = -1, m_height = -1;
};

#endif

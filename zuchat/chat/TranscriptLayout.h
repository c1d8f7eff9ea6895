#ifndef ZUCHAT_TRANSCRIPT_LAYOUT_H
#define ZUCHAT_TRANSCRIPT_LAYOUT_H

// The transcript's window-free core: the lines it holds, how they wrap into
// rows under a fixed speaker column, the two row caches with their scroll
// model, the selection and the text that Copy and Save produce. Text is
// measured through CTextMeasure, so the same rules run on a device
// context in the program and on a fixed-width measure in host tests.
//
// Only the newest lines and a stretch around the scrolled-to position are
// wrapped: every line outside the active cache counts as one scroll unit,
// every row inside it as one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AfxTextFit.h"

// Drops control characters (0x00-0x1F, 0x7F), leading spaces and every
// space after a kept space: runs of spaces become one, one trailing space
// survives. Applied to every line shown and every line typed.
std::string ZuNormalizeChatText(const std::string& text);

// Width in pixels of the first length bytes of a text, and the shared
// search for the most that fit a width.
typedef CAfxTextMeasure CTextMeasure;

// What the layout asks of the window that shows it.
class CTranscriptView {
public:
    virtual ~CTranscriptView() = default;
    // The band (0, top) to (width, bottom) of the client area needs painting.
    virtual void InvalidateBand(int top, int bottom) {}
    virtual void InvalidateAll() {}
    // Range 0..max(maximum, 1) and the thumb position.
    virtual void SetScrollBar(int maximum, int position) {}
};

class CTranscriptLayout {
public:
    struct CTranscriptLine {
        std::string text;
        std::uint32_t colour = 0;
        bool hasSeparator = false;
        std::string separatorText;
    };
    struct CTranscriptRow {
        std::string text;
        std::uint32_t colour = 0;
        bool firstRow = false;
        // The line the row shows; a separator row names the line it follows.
        int line = 0;
        int prefixLength = 0;
        bool leadingSpaceDropped = false;
        bool selected = false;
        int selectionStart = 0;
        int selectionEnd = 0;  // inclusive
        bool separator = false;
    };
    typedef std::vector<CTranscriptRow> RowCache;

    // The process-wide line limit: past it the transcript keeps half.
    static unsigned s_lineLimit;

    CTranscriptLayout(CTextMeasure& measure, CTranscriptView* view = nullptr);

    // Font metrics, at creation: average character width and row height.
    void SetFontMetrics(int averageCharWidth, int rowHeight);
    // A new client size: metrics again, and a new layout when it fits.
    void Resize(int clientWidth, int clientHeight);
    // Colour of a separator row (empty text: a dashed rule).
    std::function<std::uint32_t(bool withText)> separatorColour;

    void AddLine(const std::string& speaker, const std::string& text, std::uint32_t colour);
    void AddSeparator(const std::string& text, bool redraw);
    void ReplaceSeparator(const std::string& text);
    void ClearAll();
    bool HasLines() const { return !m_lines.empty(); }

    // Scrolling: one WM_VSCROLL request (SB_* code, thumb position); the
    // rows to scroll the pixels by (0: nothing moved).
    int Scroll(int code, int thumb);
    enum { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbTrack = 5, Top = 6, Bottom = 7 };

    // Selection by row of the active cache and character of that row.
    int CharIndexAt(int row, int x);
    int CharX(int row, int index);
    // Row of the active cache at client y, -1 when no row is there.
    int RowAtY(int y) const;
    void ClearSelection();
    // Marks from (row1, char1) to (row2, char2), the end exclusive, in
    // either order; false when the two points are the same.
    bool MarkSelection(int row1, int char1, int row2, int char2);
    // The word of letters and digits around the character (or the one
    // character); true when something was marked.
    bool MarkWordAt(int row, int index);
    bool HasSelection() const { return m_hasSelection; }
    std::string GetSelectedText() const;
    // The saved file's contents: speaker, TAB, text, CR LF per line.
    std::string GetSaveText() const;

    // -- what painting and tests read -----------------------------------------
    const RowCache& ActiveRows() const { return m_backActive ? m_back : m_tail; }
    bool IsScrolledBack() const { return m_backActive; }
    int GetTopRow() const { return m_topRow; }
    int GetScrollPos() const { return m_scrollPos; }
    int GetScrollMax() const { return m_scrollMax; }
    bool IsLaidOut() const { return !m_notLaidOut; }
    unsigned GetLineCount() const { return (unsigned)m_lines.size(); }
    const CTranscriptLine& GetLine(unsigned i) const { return m_lines[i]; }
    const std::string& GetSpeaker(unsigned i) const { return m_speakers[i]; }
    int Margin() const { return m_margin; }
    int RowHeight() const { return m_rowHeight; }
    int VisibleRows() const { return m_visibleRows; }
    int SpeakerWidth() const { return m_speakerWidth; }
    int TextWidth() const { return m_textWidth; }
    int TextPartWidth() const { return m_textPartWidth; }
    // The number of leading characters of text that fit in width (at least 1
    // for a non-empty text).
    int FitCount(const char* text, size_t length, int width);
    std::string PadSpeaker(const std::string& speaker);

private:
    RowCache& Active() { return m_backActive ? m_back : m_tail; }
    void WrapLine(int line, RowCache& into);
    void WrapLineWithSeparator(int line, RowCache& into);
    void AppendSeparatorRow(const std::string& text, int line, RowCache& into);
    std::string FormatSeparator(const std::string& text);
    int WrittenBottom(const RowCache& cache) const;
    void Relayout();
    void ApplyLineLimit();
    void ScrollToEnd();
    void RecomputeMaximum();
    int FirstLine(const RowCache& cache) const;
    int LastLine(const RowCache& cache) const;
    void Synchronise(int position);
    void Shift(int delta, int screens);
    void Rebuild(int position);
    int TrimTop();
    void TrimBottom();
    void DropFrontGroup(RowCache& cache);
    void DropBackGroup(RowCache& cache);
    void UseBackCache();

    CTextMeasure& m_measure;
    CTranscriptView* m_view;
    std::vector<CTranscriptLine> m_lines;
    std::vector<std::string> m_speakers;
    RowCache m_tail, m_back;
    bool m_backActive = false;
    int m_topRow = 0;
    int m_scrollMax = 0;
    int m_scrollPos = 0;
    bool m_hasSelection = false;

    int m_averageWidth = 1;
    int m_rowHeight = 1;
    int m_margin = 1;
    int m_speakerWidth = 17;
    std::string m_indent;
    int m_clientWidth = 0;
    int m_textWidth = 0;
    int m_visibleRows = 0;
    int m_textPartWidth = 0;
    int m_capacity = 0;
    bool m_notLaidOut = true;
};

#endif

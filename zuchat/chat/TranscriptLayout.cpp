/*
 * Wraps chat lines into rows of measured text and keeps a scrollable, selectable part of them
 * ready for the view. AddLine stores a cleaned line and wraps it into m_tail, the rows at the
 * newest end. Scrolling up copies those into m_back, which is then extended, trimmed or rebuilt as
 * the position moves, until ScrollToEnd drops it. Rows name their line by its position in m_lines,
 * so erasing old lines means clearing or rebuilding both caches. Resize works from the widths
 * SetFontMetrics sets, so a font change needs a Resize after it.
 */
#include "TranscriptLayout.h"

#include <algorithm>

namespace {

// Separator and speaker padding: at most this many characters, so a
// measure that reports no width for them does not make them endless.
const size_t kMaxPadding = 4096;

bool IsAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

unsigned CTranscriptLayout::s_lineLimit = 1000;

std::string ZuNormalizeChatText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Control characters vanish without leaving a space, so "a", tab, "b" becomes "ab". Bytes
        // from 0x80 up are kept.
        if (c < 0x20 || c == 0x7F) continue;
        // Drops leading spaces and all but the first of a run, though one trailing space can stay.
        // WrapLine relies on this: it skips a single space at a break.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += (char)c;
    }
    return out;
}

CTranscriptLayout::CTranscriptLayout(CTextMeasure& measure, CTranscriptView* view)
    : m_measure(measure), m_view(view) {}

void CTranscriptLayout::SetFontMetrics(int averageCharWidth, int rowHeight) {
    // At least 1 each, because FitCount divides by the width and Resize by the height.
    m_averageWidth = std::max(1, averageCharWidth);
    m_rowHeight = std::max(1, rowHeight);
    m_margin = m_averageWidth;
    m_speakerWidth = 17 * m_averageWidth;
    // Padded to the same width as a speaker's name, so continuation rows line up under the first
    // row's text.
    m_indent = AfxPadPast("", ' ', m_speakerWidth, kMaxPadding, m_measure);
    ClearSelection();
}

void CTranscriptLayout::Resize(int clientWidth, int clientHeight) {
    m_clientWidth = clientWidth;
    m_textWidth = clientWidth - 2 * m_margin;
    m_visibleRows = std::max(0, (clientHeight - 2 * m_margin) / m_rowHeight);
    m_textPartWidth = m_textWidth - m_speakerWidth;
    // Three screens of rows is the size the caches are filled and trimmed towards; whole lines are
    // kept, so they may run over it.
    m_capacity = 3 * m_visibleRows;
    // Leaves the text part at least two average characters wide. In a smaller window lines are
    // only stored, and the next Resize that is large enough wraps them.
    if (m_textWidth >= m_speakerWidth + 2 * m_margin && m_visibleRows > 0) {
        m_notLaidOut = false;
        Relayout();
    } else {
        m_notLaidOut = true;
    }
}

// -- wrapping ------------------------------------------------------------------

int CTranscriptLayout::FitCount(const char* text, size_t length, int width) {
    const int total = (int)length;
    if (total < 2) return total;
    if (width <= 0) return 1;
    // Starts from twice the count the average width suggests, so a very long text is not measured
    // whole: width 300 with an average of 6 starts at 100 characters. If those fit, the row ends
    // there.
    int n = std::max(1, std::min(total, 2 * width / m_averageWidth));
    if (m_measure.Width(text, (size_t)n) <= width) return n;
    // The largest count that fits, and at least one character, so that no
    // row is empty and wrapping always moves on.
    return std::max(1, (int)m_measure.FitCount(text, (size_t)n - 1, width));
}

std::string CTranscriptLayout::PadSpeaker(const std::string& speaker) {
    // A member chooses the name and may make it as long as a line: the
    // shared search measures only prefixes about as wide as the column.
    // Cut: the last two characters first, then as many as leave room for "..".
    const std::string shown = AfxShortenWithDots(speaker, m_speakerWidth, m_measure, 2);
    return AfxPadPast(shown, ' ', m_speakerWidth, kMaxPadding, m_measure);
}

void CTranscriptLayout::WrapLine(int line, RowCache& into) {
    const std::string padded = PadSpeaker(m_speakers[line]);
    const CTranscriptLine& source = m_lines[line];
    const std::string& text = source.text;
    size_t position = 0;
    bool first = true;
    while (position < text.size()) {
        bool dropped = false;
        // After a break between words the space is still ahead. It is skipped but remembered, so
        // that GetSelectedText can put it back; if it was the last character, no empty row
        // follows.
        if (text[position] == ' ') {
            ++position;
            dropped = true;
            if (position >= text.size()) break;
        }
        const char* rest = text.data() + position;
        const size_t restLength = text.size() - position;
        size_t n = (size_t)FitCount(rest, restLength, m_textPartWidth);
        // With "hello big world" and 12 characters fitting, the cut would fall inside "world". The
        // search goes back to the space at 9, giving the rows "hello big" and "world". A cut just
        // before a space needs no search.
        if (n < restLength && rest[n] != ' ') {
            // Break at the last space that fits; a word longer than the line
            // is cut where it stops fitting.
            for (size_t k = n; k-- > 1;) {
                if (rest[k] == ' ') {
                    n = k;
                    break;
                }
            }
        }
        CTranscriptRow row;
        const std::string& prefix = first ? padded : m_indent;
        row.text = prefix;
        row.text.append(rest, n);
        row.colour = source.colour;
        row.firstRow = first;
        row.line = line;
        row.prefixLength = (int)prefix.size();
        row.leadingSpaceDropped = dropped;
        into.push_back(std::move(row));
        position += n;
        first = false;
    }
}

void CTranscriptLayout::WrapLineWithSeparator(int line, RowCache& into) {
    WrapLine(line, into);
    // The separator comes after the line's rows and carries the same line number, so both leave a
    // cache together.
    if (m_lines[line].hasSeparator) AppendSeparatorRow(m_lines[line].separatorText, line, into);
}

std::string CTranscriptLayout::FormatSeparator(const std::string& text) {
    if (text.empty()) return AfxPadPast("", '-', m_speakerWidth + m_textPartWidth, kMaxPadding, m_measure);
    const int width = m_measure.Width(text.data(), text.size());
    const int free = m_textPartWidth + m_speakerWidth - width;
    // A text as wide as the row stands without dashes.
    if (free <= 0) return text;
    // Dashes before the text, one at least, until they take more than half
    // the free width; then dashes after it until they take the rest.
    std::string dashed(kMaxPadding + 1, '-');
    dashed += text;
    // With a row of 100, a text of 40 and dashes 5 wide, the free width is 60; 7 dashes go in
    // front, the first count to pass 30.
    const size_t before = AfxFirstWider(1, kMaxPadding + 1, free / 2 + width, [&](size_t dashes) {
        return m_measure.Width(dashed.data() + dashed.size() - text.size() - dashes, dashes + text.size());
    });
    // Cuts the surplus dashes off the front, leaving the count just found.
    dashed.erase(0, kMaxPadding + 1 - before);
    return AfxPadPast(dashed, '-', free + width, kMaxPadding, m_measure);
}

void CTranscriptLayout::AppendSeparatorRow(const std::string& text, int line, RowCache& into) {
    CTranscriptRow row;
    row.text = FormatSeparator(text);
    row.colour = separatorColour ? separatorColour(!text.empty()) : 0;
    // Marked as a first row so that GetSelectedText gives the separator a line of its own.
    row.firstRow = true;
    row.line = line;
    row.separator = true;
    into.push_back(std::move(row));
}

int CTranscriptLayout::WrittenBottom(const RowCache& cache) const {
    // The pixel just under the last row a screen can show: 3 rows of height 10 and a margin of 5
    // give 35. Callers compare it before and after adding rows, to redraw only the new band.
    return std::min((int)cache.size(), m_visibleRows) * m_rowHeight + m_margin;
}

// -- lines and separators ------------------------------------------------------------

void CTranscriptLayout::AddLine(const std::string& speaker, const std::string& text, std::uint32_t colour) {
    std::string cleanSpeaker = ZuNormalizeChatText(speaker);
    std::string cleanText = ZuNormalizeChatText(text);
    if (cleanSpeaker.empty() || cleanText.empty()) return;
    m_speakers.push_back(std::move(cleanSpeaker));
    CTranscriptLine line;
    line.text = std::move(cleanText);
    line.colour = colour;
    m_lines.push_back(std::move(line));

    if (m_notLaidOut) {
        // The next resize lays everything out; until then only the limit
        // applies.
        if (m_lines.size() > s_lineLimit) {
            const size_t drop = m_lines.size() - s_lineLimit / 2;
            m_lines.erase(m_lines.begin(), m_lines.begin() + drop);
            m_speakers.erase(m_speakers.begin(), m_speakers.begin() + drop);
            // Rows name their lines by position: those kept from the last
            // layout would name the wrong ones.
            m_tail.clear();
            m_back.clear();
            m_backActive = false;
            m_topRow = 0;
            m_hasSelection = false;
        }
        return;
    }

    const int oldBottom = WrittenBottom(Active());
    const bool wasBack = m_backActive;
    // Read before any row is added, because the new rows move m_scrollMax and the answer would be
    // lost.
    const bool atEnd = m_scrollPos == m_scrollMax;
    m_backActive = false;
    // New rows go to the tail even while the back cache is on show. A reader who has scrolled up
    // keeps the same rows, and Shift wraps the new line when the reader gets down to it.
    WrapLine((int)m_lines.size() - 1, m_tail);
    // Drops the oldest line's rows once the tail is over its capacity, but not when that line
    // alone fills more than the first screen. The size is tested before m_tail[m_visibleRows] is
    // read.
    if ((int)m_tail.size() > m_capacity &&
        !((int)m_tail.size() > m_visibleRows && m_tail[m_visibleRows].line == m_tail[0].line))
        DropFrontGroup(m_tail);
    const int newBottom = WrittenBottom(m_tail);
    if (newBottom > oldBottom && m_view) m_view->InvalidateBand(oldBottom, newBottom);

    if (m_lines.size() > s_lineLimit) {
        // Rebuilds the rows and ends at the newest line, scroll bar included, so nothing below is
        // needed.
        ApplyLineLimit();
        return;
    }
    m_backActive = wasBack;
    if (atEnd) {
        ScrollToEnd();
    } else {
        RecomputeMaximum();
        if (m_view) m_view->SetScrollBar(m_scrollMax, m_scrollPos);
    }
}

void CTranscriptLayout::AddSeparator(const std::string& text, bool redraw) {
    if (m_lines.empty()) return;
    RowCache& target = redraw ? m_tail : Active();
    // Two separators never stand directly together, and an empty cache has no line to attach one
    // to.
    if (target.empty() || target.back().separator) return;
    const int line = target.back().line;
    // Without redraw the row is added to the cache on show only; the line is not marked, so
    // wrapping it again leaves the separator out.
    if (!redraw) {
        AppendSeparatorRow(text, line, target);
        return;
    }
    // Kept with the line, so that wrapping it again brings the separator back.
    m_lines[line].hasSeparator = true;
    m_lines[line].separatorText = text;
    const int oldBottom = WrittenBottom(Active());
    const bool wasBack = m_backActive;
    const bool atEnd = m_scrollPos == m_scrollMax;
    m_backActive = false;
    AppendSeparatorRow(text, line, m_tail);
    const int newBottom = WrittenBottom(m_tail);
    if (newBottom > oldBottom && m_view) m_view->InvalidateBand(oldBottom, newBottom);
    m_backActive = wasBack;
    if (atEnd) {
        ScrollToEnd();
    } else {
        RecomputeMaximum();
        if (m_view) m_view->SetScrollBar(m_scrollMax, m_scrollPos);
    }
}

void CTranscriptLayout::ReplaceSeparator(const std::string& text) {
    if (Active().empty()) return;
    bool removed = false;
    // Either cache may end in the newest line's separator, so both are checked.
    for (RowCache* cache : {&m_tail, &m_back}) {
        if (!cache->empty() && cache->back().separator && cache->back().line == (int)m_lines.size() - 1) {
            // Cleared while the row is still there, or m_hasSelection would outlive the marked
            // text.
            if (cache->back().selected) ClearSelection();
            cache->pop_back();
            removed = true;
        }
    }
    if (removed) m_lines.back().hasSeparator = false;
    AddSeparator(text, true);
}

void CTranscriptLayout::ClearAll() {
    m_tail.clear();
    m_back.clear();
    m_lines.clear();
    m_speakers.clear();
    m_hasSelection = false;
    m_scrollPos = 0;
    m_topRow = 0;
    // With no lines the maximum works out as 0, and the view is redrawn empty.
    ScrollToEnd();
}

void CTranscriptLayout::Relayout() {
    ClearSelection();
    m_tail.clear();
    m_back.clear();
    m_backActive = false;
    m_topRow = 0;
    // Wraps from the newest line backwards until the tail passes its capacity; older lines are
    // wrapped only when someone scrolls to them.
    for (int line = (int)m_lines.size() - 1; line >= 0 && (int)m_tail.size() <= m_capacity; --line) {
        RowCache rows;
        WrapLineWithSeparator(line, rows);
        m_tail.insert(m_tail.begin(), rows.begin(), rows.end());
    }
    ScrollToEnd();
}

void CTranscriptLayout::ApplyLineLimit() {
    if (m_lines.size() > s_lineLimit / 2) {
        const size_t drop = m_lines.size() - s_lineLimit / 2;
        m_lines.erase(m_lines.begin(), m_lines.begin() + drop);
        m_speakers.erase(m_speakers.begin(), m_speakers.begin() + drop);
    }
    // Every cached row names its line by position: rebuild them all.
    Relayout();
}

// -- the scroll model -------------------------------------------------------------

int CTranscriptLayout::FirstLine(const RowCache& cache) const {
    // For an empty cache the first line is one more than the last, which makes the number of
    // cached lines, last - first + 1, zero.
    return cache.empty() ? (int)m_lines.size() : cache.front().line;
}

int CTranscriptLayout::LastLine(const RowCache& cache) const {
    return cache.empty() ? (int)m_lines.size() - 1 : cache.back().line;
}

// Counts a cached line by its real rows and any other line as one row, so a long transcript need
// not be wrapped to be scrolled. With 100 lines, of which 80-99 are cached as 30 rows, and 10 rows
// visible, the maximum is 80 + 30 - 10 = 100. It changes whenever the cache does, so each change
// of rows or position ends here.
void CTranscriptLayout::RecomputeMaximum() {
    const RowCache& cache = ActiveRows();
    const int first = FirstLine(cache), last = LastLine(cache);
    m_scrollMax = std::max(0, (int)m_lines.size() + (int)cache.size() + first - last - m_visibleRows - 1);
    m_scrollPos = first + m_topRow;
}

void CTranscriptLayout::ScrollToEnd() {
    m_backActive = false;
    m_back.clear();
    // From the top, so that reaching the end never counts as moving up.
    m_topRow = 0;
    RecomputeMaximum();
    Synchronise(m_scrollMax);
    if (m_view) {
        m_view->SetScrollBar(m_scrollMax, m_scrollPos);
        m_view->InvalidateAll();
    }
}

void CTranscriptLayout::UseBackCache() {
    if (m_backActive) return;
    // A copy, so that m_tail stays at the newest rows for AddLine while m_back moves through older
    // ones.
    m_back = m_tail;
    m_backActive = true;
}

// Brings the asked position on screen in one of three ways. Cached rows that fit one screen start
// at the top; a position inside the cache only moves m_topRow; one outside loads more rows first.
void CTranscriptLayout::Synchronise(int position) {
    const RowCache& cache = ActiveRows();
    const int first = FirstLine(cache);
    const int end = (int)cache.size() + first - m_visibleRows;
    if (cache.empty() || first >= end) {
        m_topRow = 0;
    } else if (first <= position && position <= end) {
        const int top = position - first;
        // Moving up leaves the tail for a copy, because AddLine may drop rows from the tail's
        // front and shift what the reader is looking at.
        if (!m_backActive && top < m_topRow) UseBackCache();
        m_topRow = top;
    } else {
        // The distance past the nearer end of the cache, negative upwards: with positions 80 to
        // 100 cached, 78 gives -2. One row loads about a screen more, up to a screen loads two,
        // and a farther jump starts a new cache instead of wrapping everything between.
        const int delta = position < first ? position - first : position - end;
        if (delta == 1 || delta == -1)
            Shift(delta, 1);
        else if (std::abs(delta) > m_visibleRows)
            Rebuild(position);
        else
            Shift(delta, 2);
    }
    RecomputeMaximum();
}

void CTranscriptLayout::Shift(int delta, int screens) {
    UseBackCache();
    // May point outside the cache for a moment; the rows added below and the final clamp bring it
    // back.
    m_topRow += delta;
    int added = 0;
    const int wanted = screens * m_visibleRows;
    if (delta < 0) {
        for (int line = FirstLine(m_back) - 1; added < wanted && line >= 0; --line) {
            RowCache rows;
            WrapLineWithSeparator(line, rows);
            m_back.insert(m_back.begin(), rows.begin(), rows.end());
            added += (int)rows.size();
        }
        // Rows put in front push the others down, so the top moves with them: a top of -2 with 12
        // rows added becomes 10. Trimming at the front needs the opposite correction.
        m_topRow += added;
        TrimBottom();
    } else {
        for (int line = LastLine(m_back) + 1; added < wanted && line < (int)m_lines.size(); ++line) {
            RowCache rows;
            WrapLineWithSeparator(line, rows);
            m_back.insert(m_back.end(), rows.begin(), rows.end());
            added += (int)rows.size();
        }
        m_topRow -= TrimTop();
    }
    m_topRow = std::max(0, std::min(m_topRow, (int)m_back.size() - m_visibleRows + 1));
}

void CTranscriptLayout::Rebuild(int position) {
    ClearSelection();
    m_back.clear();
    m_backActive = true;
    const int count = (int)m_lines.size();
    // The position is used as a line number, which holds above the old cache, where each line
    // counts as one row. The clamp keeps a position beyond the lines inside them.
    const int start = std::max(0, std::min(position, count - m_visibleRows));
    int line = start;
    while ((int)m_back.size() < m_visibleRows && line < count) WrapLineWithSeparator(line++, m_back);
    int prepended = 0;
    for (int before = start - 1; prepended < m_visibleRows && before >= 0; --before) {
        RowCache rows;
        WrapLineWithSeparator(before, rows);
        m_back.insert(m_back.begin(), rows.begin(), rows.end());
        prepended += (int)rows.size();
    }
    // The rows put in front are above the screen, so their count is the top row that shows the
    // starting line first.
    m_topRow = std::max(0, std::min(prepended, (int)m_back.size() - m_visibleRows + 1));
    // Adds one more screen below, going on from the line where the first loop stopped. With the
    // screen above and the one shown, this makes about the three screens of m_capacity.
    for (int added = 0; added < m_visibleRows && line < count; ++line) {
        const size_t before = m_back.size();
        WrapLineWithSeparator(line, m_back);
        added += (int)(m_back.size() - before);
    }
}

int CTranscriptLayout::TrimTop() {
    RowCache& cache = Active();
    if ((int)cache.size() <= m_capacity) return 0;
    // The earlier of the top visible row and the first of the last m_capacity rows: 45 rows,
    // capacity 30 and top row 20 give 15. The line of that row stays, so rows on screen are not
    // removed.
    const int boundary = std::max(0, std::min(m_topRow, (int)cache.size() - m_capacity));
    const int keep = cache[std::min(boundary, (int)cache.size() - 1)].line;
    int removed = 0;
    while ((int)cache.size() > m_capacity && cache.front().line != keep) {
        const size_t before = cache.size();
        DropFrontGroup(cache);
        removed += (int)(before - cache.size());
    }
    return removed;
}

void CTranscriptLayout::TrimBottom() {
    RowCache& cache = Active();
    if ((int)cache.size() <= m_capacity) return;
    // The later of the capacity and the row just below the screen: capacity 30 with 10 visible
    // rows gives 30 for top row 5 and 35 for top row 25. The line of that row stays.
    const int boundary = std::max(m_capacity, m_topRow + m_visibleRows);
    if (boundary < 0 || boundary >= (int)cache.size()) return;
    const int keep = cache[boundary].line;
    while ((int)cache.size() > m_capacity && cache.back().line != keep) DropBackGroup(cache);
}

// Removes a line with all its rows and its separator, because the scroll arithmetic expects a
// cache to start and end with whole lines. If a marked row goes, the whole selection is cleared,
// so that no part of it is left behind.
void CTranscriptLayout::DropFrontGroup(RowCache& cache) {
    if (cache.empty()) return;
    const int line = cache.front().line;
    size_t n = 0;
    bool selected = false;
    while (n < cache.size() && cache[n].line == line) selected |= cache[n++].selected;
    cache.erase(cache.begin(), cache.begin() + n);
    if (selected) ClearSelection();
}

void CTranscriptLayout::DropBackGroup(RowCache& cache) {
    if (cache.empty()) return;
    const int line = cache.back().line;
    bool selected = false;
    while (!cache.empty() && cache.back().line == line) {
        selected |= cache.back().selected;
        cache.pop_back();
    }
    if (selected) ClearSelection();
}

int CTranscriptLayout::Scroll(int code, int thumb) {
    // A window too small to lay out has no rows to scroll.
    if (m_notLaidOut) return 0;
    int step = 0;
    const int page = m_visibleRows ? m_visibleRows : 1;
    switch (code) {
    case LineUp: step = -1; break;
    case LineDown: step = 1; break;
    case PageUp: step = -page; break;
    case PageDown: step = page; break;
    // The thumb gives a position, not a distance, so it is turned into a step like the others.
    case ThumbTrack: step = thumb - m_scrollPos; break;
    case Top: step = -m_scrollPos; break;
    case Bottom: step = m_scrollMax - m_scrollPos; break;
    default: break;
    }
    // Keeps the target between 0 and the maximum: a page of 10 from position 95 of 100 becomes 5
    // and takes the branch for the end.
    step = std::max(-m_scrollPos, std::min(step, m_scrollMax - m_scrollPos));
    if (step == 0) return 0;
    const int wanted = m_scrollPos + step;
    if (wanted == m_scrollMax) {
        // Back at the end: the tail follows new lines again.
        ScrollToEnd();
        return step;
    }
    Synchronise(wanted);
    if (m_view) {
        m_view->SetScrollBar(m_scrollMax, m_scrollPos);
        // A shift of the caches may land a row off from the request; the
        // moved pixels would not match, so everything is drawn again.
        if (m_scrollPos != wanted) m_view->InvalidateAll();
    }
    return step;
}

// -- selection, copy and save ----------------------------------------------------

int CTranscriptLayout::RowAtY(int y) const {
    if (y < m_margin) return -1;
    const int screenRow = (y - m_margin) / m_rowHeight;
    if (screenRow >= m_visibleRows) return -1;
    const int row = screenRow + m_topRow;
    return row < (int)ActiveRows().size() ? row : -1;
}

int CTranscriptLayout::CharIndexAt(int row, int x) {
    const std::string& text = ActiveRows()[row].text;
    if (x <= 0) return 0;
    return (int)m_measure.FitCount(text.data(), text.size(), x);
}

int CTranscriptLayout::CharX(int row, int index) {
    const std::string& text = ActiveRows()[row].text;
    // The index is held within the text, so one past the end gives the width of the whole row.
    return m_measure.Width(text.data(), (size_t)std::max(0, std::min(index, (int)text.size())));
}

void CTranscriptLayout::ClearSelection() {
    for (RowCache* cache : {&m_tail, &m_back})
        for (CTranscriptRow& row : *cache) row.selected = false;
    m_hasSelection = false;
}

bool CTranscriptLayout::MarkSelection(int row1, int char1, int row2, int char2) {
    ClearSelection();
    // Puts the ends in reading order, so a drag upwards or to the left marks the same text.
    if (row1 > row2 || (row1 == row2 && char1 > char2)) {
        std::swap(row1, row2);
        std::swap(char1, char2);
    }
    if (row1 == row2 && char1 == char2) return false;
    RowCache& cache = Active();
    if (row1 < 0 || row2 >= (int)cache.size()) return false;
    for (int r = row1; r <= row2; ++r) {
        CTranscriptRow& row = cache[r];
        const int length = (int)row.text.size();
        const int start = r == row1 ? std::min(char1, length) : 0;
        // The second end stands behind the last marked character, while selectionEnd names that
        // character itself. From row 2, character 3 to row 4, character 5, row 4 is marked from 0
        // to 4. A row with nothing between its ends is skipped.
        const int end = (r == row2 ? std::min(char2, length) : length) - 1;
        if (end < start) continue;
        row.selected = true;
        row.selectionStart = start;
        row.selectionEnd = end;
        m_hasSelection = true;
    }
    return m_hasSelection;
}

bool CTranscriptLayout::MarkWordAt(int rowIndex, int index) {
    ClearSelection();
    RowCache& cache = Active();
    if (rowIndex < 0 || rowIndex >= (int)cache.size()) return false;
    CTranscriptRow& row = cache[rowIndex];
    const int length = (int)row.text.size();
    // The index stands between two characters and the one before it is taken; index 0 takes the
    // first.
    const int at = index > 0 ? index - 1 : 0;
    if (at >= length) return false;
    int start = at, end = at;
    // Letters and digits here are the ASCII ones. Any other character is marked by itself.
    if (IsAlphanumeric((unsigned char)row.text[at])) {
        while (start > 0 && IsAlphanumeric((unsigned char)row.text[start - 1])) --start;
        while (end + 1 < length && IsAlphanumeric((unsigned char)row.text[end + 1])) ++end;
    }
    row.selected = true;
    row.selectionStart = start;
    row.selectionEnd = end;
    m_hasSelection = true;
    return true;
}

std::string CTranscriptLayout::GetSelectedText() const {
    std::string out;
    for (const CTranscriptRow& row : ActiveRows()) {
        if (!row.selected) continue;
        const int length = (int)row.text.size();
        int from = row.selectionStart;
        if (row.firstRow) {
            // A line break comes only before a row that starts a line, so wrapped rows join up
            // again: "hello big" and "world" copy as "hello big world".
            if (!out.empty()) out += "\r\n";
        } else {
            // Continuation rows leave their indent out and get back the
            // space the break dropped.
            from = std::max(from, row.prefixLength);
            if (row.leadingSpaceDropped) out += ' ';
        }
        const int to = std::min(row.selectionEnd, length - 1);
        // A selection that lies wholly in the indent of a continuation row adds no characters.
        if (to >= from) out.append(row.text, (size_t)from, (size_t)(to - from + 1));
    }
    return out;
}

std::string CTranscriptLayout::GetSaveText() const {
    // Built from the stored lines and not from the rows, so it holds the whole transcript wherever
    // the view is scrolled, even before anything was laid out. Separators are not part of it.
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        out += m_speakers[i];
        out += '\t';
        out += m_lines[i].text;
        out += "\r\n";
    }
    return out;
}

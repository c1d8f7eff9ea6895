#ifndef ZUCHAT_CHAT_TRANSCRIPT_H
#define ZUCHAT_CHAT_TRANSCRIPT_H

// The read-only, self-drawn transcript of one conversation: it takes the
// place of a placeholder control of the pane's dialog, lays its lines out
// through CTranscriptLayout, paints only the rows in the update area,
// selects text with the mouse, copies it, clears and saves.
#include <functional>

#include "Afx.h"
#include "TranscriptLayout.h"

class CChatTranscript : public CWnd, private CTextMeasure, private CTranscriptView {
public:
    CChatTranscript();
    ~CChatTranscript() override;

    // Replaces the parent's control of that id; non-zero on success.
    BOOL Create(CWnd* parent, UINT id);
    void AddLine(LPCSTR speaker, LPCSTR text, COLORREF colour);
    void AddSeparator(LPCSTR text, BOOL redraw);
    void ReplaceSeparator(LPCSTR text);
    void ClearAll();
    void Copy();
    BOOL HasLines() const { return m_layout.HasLines(); }
    void Save(LPCSTR path);
    void SaveAs();
    void DoEditCommand(UINT id);
    BOOL CanDoEditCommand(UINT id) const;
    // The separator rows' colour for a text or a dashed rule.
    void SetSeparatorColours(std::function<COLORREF(bool withText)> colours) {
        m_layout.separatorColour = std::move(colours);
    }
    const CTranscriptLayout& GetLayout() const { return m_layout; }
#ifdef ZU_TRACKER_CHAT
    // Appends every line (separators left out) and its speaker.
    void ExportLines(std::vector<CTranscriptLayout::CTranscriptLine>* lines, std::vector<std::string>* speakers) const;
#endif

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    void OnShowWindow(BOOL show, UINT status);
    void OnDestroy();
    void OnCopy() { Copy(); }
    void OnClearAll() { ClearAll(); }
    void OnSaveAs() { SaveAs(); }
#ifdef ZU_TRACKER_CHAT
    LRESULT OnGetText(WPARAM size, LPARAM buffer);
    LRESULT OnGetTextLength(WPARAM, LPARAM);
#endif

private:
    // CTextMeasure: the font on a memory DC.
    int Width(const char* text, size_t length) override;
    size_t FitCount(const char* text, size_t length, int limit) override;
    // CTranscriptView
    void InvalidateBand(int top, int bottom) override;
    void InvalidateAll() override;
    void SetScrollBar(int maximum, int position) override;

    // The point of the text area under a client point: row and character.
    bool HitTest(CPoint point, int* row, int* index);
    // Where a selection being dragged ends: the character under the point,
    // or the end of the last row shown when the point lies below it.
    bool SelectionEndAt(CPoint point, int* row, int* index);
    void TakeFocus();

    CTranscriptLayout m_layout;
    HFONT m_font = nullptr;
    CWnd m_blackFrame, m_whiteFrame;
    BOOL m_hasFocus = FALSE;
    BOOL m_ctrlDown = FALSE;
    BOOL m_tracking = FALSE;
    int m_anchorRow = 0, m_anchorChar = 0;
    HMENU m_menu = nullptr;
    HDC m_measureDc = nullptr;
    DECLARE_MESSAGE_MAP()
};

// Takes out of the window's queue a character message that is already
// waiting there (the one a Ctrl+key combination typed), without waiting
// for one and without touching any other message.
void ZuDropQueuedChar(HWND wnd);

#endif

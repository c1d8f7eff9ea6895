#ifndef ZUCHAT_BROADCAST_PANE_H
#define ZUCHAT_BROADCAST_PANE_H

// The "What's Hot" pane: one broadcast at a time, its picture with a link
// and below it the arrival time and a text line with a link. Clicks open
// the links and report the broadcast to the server's click service. With
// no broadcast up it shows the news lines of the partner link list as a
// bulleted list, or the built-in welcome text and picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxCtrls.h"
#include "BroadcastPaneRules.h"
#include "DetachedChatDlg.h"
#include "FlatButton.h"
#include "ResourceText.h"

class CDib;

class CBroadcastImageWnd : public CWnd {
public:
    CBroadcastImageWnd();
    ~CBroadcastImageWnd() override;
    BOOL Create(UINT placeholderId, CWnd* dialog, LPCSTR className);
    void LoadPicture(UINT bitmapId);
    void SetPicture(const CDib* picture);
    CDib* GetPictureCopy() const;
    const CDib* GetPicture() const { return m_picture.get(); }
    void Refresh();
    void FitPicture();
    BOOL IsPointInside(POINT screen) const;
    const RECT& GetFitted() const { return m_fitted; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    CWnd* m_dialog = nullptr;
    std::unique_ptr<CDib> m_picture;
    RECT m_fitted = {0, 0, 0, 0};
    DECLARE_MESSAGE_MAP()
};

class CBroadcastTextWnd : public CWnd {
public:
    BOOL Create(UINT placeholderId, CWnd* dialog, LPCSTR className);
    void SetTexts(const std::string& time, const std::string& text, BOOL link);
    BOOL IsPointInside(POINT screen) const;
    CStatic& TimeLine() { return m_time; }
    CStatic& TextLine() { return m_text; }
    HFONT GetFont() const { return m_font; }
    void LayoutLines(int lineHeight, int indent, BOOL showTime);

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    CWnd* m_dialog = nullptr;
    CStatic m_time, m_text;
    HFONT m_font = nullptr;
    BOOL m_isLink = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CBroadcastPane : public CDetachedChatDlg {
public:
    enum { FrameId = 1084, PictureId = 1085, TextId = 1086, MakeTabId = 1122, DisplayTimerId = 1 };
    enum { DefaultBitmap = 268, HandCursor = 258 };

    explicit CBroadcastPane(LPCSTR title);
    ~CBroadcastPane() override;
    void MoveToRect(const RECT& rect) override;

    void ShowDefault();
    void ShowBroadcastData(const std::string& pictureLink, const void* bytes, size_t size, const std::string& textLink,
                           const std::string& text, std::uint32_t clickNumber, unsigned seconds, BOOL stamp);
    void ShowBroadcast(const std::string& pictureLink, const CDib* picture, const std::string& textLink,
                       const std::string& text, std::uint32_t clickNumber, unsigned seconds, BOOL stamp);
    // The sender's own preview, shown while the preview is on; a broadcast
    // shown meanwhile (ShowBroadcastData, ShowBroadcast) or a reset is
    // what the preview's end leaves up.
    void ShowPreviewData(const std::string& pictureLink, const void* bytes, size_t size, const std::string& textLink,
                         const std::string& text, unsigned seconds);
    void SetPreview(BOOL flag);
    BOOL IsPreview() const { return m_preview; }
    // Back to the default content with the tab's mark cleared.
    void ResetToDefault();

    void SetText(const std::string& textLink, const std::string& text, BOOL stamp);
    void SetPictureData(const std::string& pictureLink, const void* bytes, size_t size, std::uint32_t number);
    void SetPicture(const std::string& pictureLink, const CDib* picture, std::uint32_t number);
    void Clear();

    // A click at a point of the pane's client area (the children pass
    // theirs on in the pane's coordinates).
    void Click(POINT point);
    BOOL IsNewsMode() const;

    // For tests and the whole-program runner.
    const std::string& GetTimeText() const { return m_time; }
    const std::string& GetText() const { return m_text; }
    const std::string& GetTextLink() const { return m_textLink; }
    const std::string& GetPictureLink() const { return m_pictureLink; }
    std::uint32_t GetClickNumber() const { return m_clickNumber; }
    CBroadcastImageWnd& ImageWnd() { return m_image; }
    CBroadcastTextWnd& TextWnd() { return m_textWnd; }
    const RECT& GetTextHotRect() const { return m_textHot; }
    static BOOL IsShowing();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnMakeTab();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT id);
    void CreateFonts();
    void Place();
    void ShowData(const std::string& pictureLink, const void* bytes, size_t size, const std::string& textLink,
                  const std::string& text, std::uint32_t clickNumber, unsigned seconds, BOOL stamp, BOOL preview);
    void CommonEnd(unsigned seconds, BOOL preview);
    void ResetToDefault(BOOL previewEnded);
    // While a preview is on, what the pane shows now is what its end puts back.
    void KeepUnderPreview();
    std::vector<NewsLine> News() const;

    struct Saved {
        std::string time, text, textLink, pictureLink;
        std::unique_ptr<CDib> picture;
        std::uint32_t number = 0;
    };
    std::unique_ptr<Saved> Snapshot() const;

    CBroadcastImageWnd m_image;
    CBroadcastTextWnd m_textWnd;
    std::string m_time;
    std::string m_text;
    std::string m_textLink = "baz";
    std::string m_pictureLink = "tosk";
    std::uint32_t m_clickNumber = 0;
    HFONT m_normalFont = nullptr;
    HFONT m_linkFont = nullptr;
    HCURSOR m_arrow = nullptr;
    HCURSOR m_hand = nullptr;
    BOOL m_ownsHand = FALSE;
    BOOL m_preview = FALSE;
    std::unique_ptr<Saved> m_saved;
    // The running display timer is the preview's own.
    BOOL m_previewTimer = FALSE;
    RECT m_textHot = {0, 0, 0, 0};
    CFlatButton m_makeTab;
    DECLARE_MESSAGE_MAP()
};

#endif

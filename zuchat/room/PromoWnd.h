#ifndef ZUCHAT_PROMO_WND_H
#define ZUCHAT_PROMO_WND_H

// A promo: a broadcast's picture shown large in the middle of the room,
// optionally shaped to its outline and blinking red, green and blue first,
// with a bubble of its own carrying its text. After its display time it
// flies as a shrinking rectangle into the What's Hot tab and hands the
// broadcast over to be shown there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "ZuWnd.h"

class CDib;

// What a promo shows, taken from the broadcast record.
struct PromoContent {
    std::string bubbleText;  // text 3
    std::string linkText;    // text 1
    std::string titleText;   // text 2
    std::vector<std::uint8_t> pictureBytes;
    bool shaped = false;     // number 3
    bool blink = false;      // number 4
    int displaySeconds = 0;  // number 8
    int handOver = 0;        // number 9: the display time in the What's Hot pane
};

// The bubble over a promo: the promo's text in a 10-point font on colour 1
// of the resource library's colour table, shown at once.
class CPromoNameBubble : public CWnd {
public:
    ~CPromoNameBubble() override;
    BOOL Create(CWnd* owner);
    void ShowText(int x, int y, const std::string& text);

protected:
    void OnPaint();
    HFONT m_font = nullptr;
    std::string m_text;
    DECLARE_MESSAGE_MAP()
};

class CPromoWnd : public CZuWnd {
    DECLARE_DYNAMIC(CPromoWnd)
public:
    enum { BlinkTimerId = 1, DisplayTimerId = 2, BlinkMs = 250, BlinkSteps = 7 };

    // From received picture bytes, or (preview) from a picture file.
    explicit CPromoWnd(const PromoContent& content);
    CPromoWnd(const std::string& pictureFile, const PromoContent& content);
    ~CPromoWnd() override;

    BOOL IsValid() const { return m_valid; }
    // The window in the place view, centred in its avatar area.
    virtual BOOL CreateWnd(CWnd* parent);
    virtual void Reposition();
    virtual void ShowInPlace(BOOL show);

    void Draw(CDC* dc, const CRect& rect) override;
    std::string GetBubbleText() override { return m_content.bubbleText; }

    // Where the flight ends (the What's Hot tab on the screen) and what
    // happens at the end (the hand-over to the main window).
    std::function<RECT()> flightTarget;
    std::function<void(CPromoWnd&)> onEnded;

    const PromoContent& GetContent() const { return m_content; }
    const CDib* GetPicture() const { return m_picture.get(); }
    int GetBlinkCount() const { return m_blinkCount; }
    BOOL HasRegion() const { return m_regionBuilt; }
    BOOL IsEnded() const { return m_ended; }
    CPromoNameBubble* GetBubble() const { return m_bubble.get(); }

protected:
    void OnPaint();
    void OnTimer(UINT id);
    void BuildRegion();
    void End();
    void DestroyBubble();

    PromoContent m_content;
    std::unique_ptr<CDib> m_picture;
    BOOL m_valid = FALSE;
    // The middle of the avatar area when the window was made, in place units.
    std::uint16_t m_anchorX = 5000;
    std::uint16_t m_anchorY = 5000;
    int m_blinkCount = 0;
    BOOL m_blinkRunning = FALSE;
    BOOL m_displayStarted = FALSE;
    BOOL m_regionBuilt = FALSE;
    BOOL m_bubbleMade = FALSE;
    BOOL m_ended = FALSE;
    std::unique_ptr<CPromoNameBubble, CAfxDeleteLater> m_bubble;
    DECLARE_MESSAGE_MAP()
};

#endif

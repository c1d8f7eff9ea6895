#ifndef ZUCHAT_CAPTIONED_PICTURE_WND_H
#define ZUCHAT_CAPTIONED_PICTURE_WND_H

// A picture with up to two caption lines under it, as the tour setup's
// preview shows a tour's picture with its name. Highlighted, the lines
// are white on blue.
#include <string>

#include "Dib.h"
#include "ZuWnd.h"

class CCaptionedPictureWnd : public CZuWnd {
public:
    CCaptionedPictureWnd(int width = 0, int height = 0);
    ~CCaptionedPictureWnd() override;

    // width and height 0 (at construction) take the picture's size; the
    // window is as wide as the widest of picture and lines.
    BOOL Create(CWnd* parent, int x, int y, const CDib& picture, BOOL whiteBackground, const std::string& line1,
                const std::string& line2);
    // A BMP or GIF file; the window repaints.
    BOOL LoadPicture(const char* path);
    void SetHighlight(BOOL on);
    BOOL IsHighlighted() const { return m_highlight; }

    CDib* GetImage() override { return &m_picture; }
    void Draw(CDC* dc, const CRect& rect) override;
    std::string GetBubbleText() override { return " "; }
    virtual void DrawTexts(CDC* dc);

protected:
    CDib m_picture;
    int m_width, m_height;
    int m_lineHeight = 0;
    BOOL m_white = TRUE;
    BOOL m_highlight = FALSE;
    std::string m_line1, m_line2;
};

#endif

#ifndef ZUCHAT_BANNER_PANEL_H
#define ZUCHAT_BANNER_PANEL_H

// The banner at the top of the people page: one 125 x 90 picture with a
// link. It is no window of its own; it paints into its host and uses the
// host's timer 1, and the host hands it painting, ticks and the cursor
// test. It shows broadcasts for the monitor, the sender's own preview,
// and bitmap 498 of the resource library the rest of the time.
#include <memory>
#include <string>

#include "Afx.h"
#include "BannerPanelRules.h"

class CDib;

class CBannerPanel {
public:
    enum { TimerId = 1, DefaultBitmap = 498 };

    explicit CBannerPanel(CWnd* host);
    ~CBannerPanel();
    CBannerPanel(const CBannerPanel&) = delete;
    CBannerPanel& operator=(const CBannerPanel&) = delete;

    void SetPosition(int left, int top, int right, int bottom);
    void Draw(HDC dc);
    void OnTimer(UINT_PTR id);
    BOOL HitTest(int x, int y) const { return m_rules.HitTest(x, y); }
    std::string GetLink() const { return m_link; }

    // A picture file and link; an empty name is the default picture with
    // the default link.
    void SetItem(const std::string& pictureName, const std::string& link);
    void ShowDefault() { SetItem(std::string(), std::string()); }
    // A received broadcast's picture (GIF or BMP bytes) and link.
    void ShowBroadcast(const void* bytes, size_t size, const std::string& link);
    // What the place does with a broadcast for the monitor: permanence 2
    // keeps it, else the default follows after seconds.
    void ReceiveBroadcast(int permanence, int seconds, const void* bytes, size_t size, const std::string& link);
    // The sender's preview for seconds; the current item comes back after.
    void Preview(const std::string& link, const void* bytes, size_t size, int seconds);
    void SetInterval(int seconds);
    void Stop();

    // For the host and its tests.
    const BannerPanelRules& Rules() const { return m_rules; }
    const std::string& PictureName() const { return m_pictureName; }
    const CDib* Picture() const { return m_picture.get(); }
    const RECT PictureRect() const;

private:
    BOOL LoadPicture();
    BOOL LoadPictureData(const void* bytes, size_t size);
    void Repaint();

    CWnd* m_host;
    BannerPanelRules m_rules;
    std::string m_pictureName;
    std::string m_link;
    std::unique_ptr<CDib> m_picture;
    std::string m_savedName;
    // A broadcast's picture put aside by a preview: it has no file to
    // come back from.
    std::unique_ptr<CDib> m_savedPicture;
    std::string m_savedLink;
    UINT_PTR m_timer = 0;
};

#endif

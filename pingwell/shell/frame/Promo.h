/*
 * One service object holds the current picture, link, id and display time, together with a list of
 * the banner windows that read them through its getters. It implements two interfaces, so incoming
 * broadcasts and requests from windows that carry a banner meet the same state. Those windows know
 * a banner only by an opaque handle, which the service looks up in its list. The list holds the
 * base dialog type, so another kind of banner window can be supplied by overriding
 * NewBannerWindow.
 */
#ifndef PINGWELL_PROMO_H
#define PINGWELL_PROMO_H

// Promotion banners: a 170 x 35 picture at the top of the main frame and
// inside message and conference windows. By default a built-in picture;
// a server broadcast of kind 4 to 6 shows its picture for its display time
// and a click on it is reported on service 329.
#include <cstdint>
#include <list>
#include <string>

#include "Afx.h"
#include "PromoClient.h"
#include "ProtocolReceivers.h"

class CProtocolAdapter;
class CPromoService;

// The banner interface of a window, with neutral answers.
class CPromoDialog : public CDialog {
public:
    explicit CPromoDialog(UINT templateId) : CDialog(templateId) {}
    virtual int CreateBanner(CPromoService*, CWnd*) { return 0; }
    virtual void StopTimer() {}
    virtual void CloseBanner() {}
    virtual SIZE GetBannerSize() const { return SIZE{0, 0}; }
    virtual int MoveBanner(int, int, int, int) { return 0; }
    virtual void RepaintBanner() {}
    virtual int UpdateBanner() { return 1; }
    virtual void ShowBanner(int) {}
};

class CPromoBannerWnd : public CPromoDialog {
public:
    // The outer size leaves one pixel on each side of the picture: 170 + 2 = 172 and 35 + 2 = 37.
    // Layout code gets the outer size from GetBannerSize, so change both pairs together.
    enum { Width = 170, Height = 35, OuterWidth = 172, OuterHeight = 37 };
    CPromoBannerWnd();
    ~CPromoBannerWnd() override;

    int CreateBanner(CPromoService* service, CWnd* parent) override;
    void StopTimer() override;
    void CloseBanner() override;
    SIZE GetBannerSize() const override { return SIZE{OuterWidth, OuterHeight}; }
    int MoveBanner(int x, int y, int cx, int cy) override;
    void RepaintBanner() override;
    int UpdateBanner() override;
    void ShowBanner(int show) override;

protected:
    // Does not delete the object, so a destroyed window leaves its C++ object for the owner to
    // release.
    void PostNcDestroy() override {}
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();
    void TakeRectangles();
    // Static because a Windows timer procedure gets no object pointer; only the window handle
    // tells which banner the tick belongs to.
    static void CALLBACK OnDisplayTimer(HWND, UINT, UINT_PTR, DWORD);

    CPromoService* m_service = nullptr;
    CWnd* m_parent = nullptr;
    HCURSOR m_cursor = nullptr;
    HCURSOR m_linkCursor = nullptr;
    CRect m_client;
    CRect m_inner;
    DECLARE_MESSAGE_MAP()
};

class CPromoService : public IBannerReceiver, public IBannerService {
public:
    CPromoService() = default;
    virtual ~CPromoService();
    // Not copyable: a copy would hold the same raw window and picture pointers, and two objects
    // would then answer for them.
    CPromoService(const CPromoService&) = delete;
    CPromoService& operator=(const CPromoService&) = delete;

    virtual int Attach(CProtocolAdapter* adapter, void* owner, int value);
    virtual void Close();
    virtual void SetConnected(int connected);
    // The banner's handle, or null.
    void* CreateBanner(CWnd* parent) override;
    SIZE GetBannerSize(void* handle) override;
    int MoveBanner(void* handle, int x, int y, int cx, int cy) override;
    void RemoveBanner(void* handle) override;
    virtual int HasBanner(void* handle);
    virtual int IsBannerShown(void* handle);
    virtual void ShowBanner(void* handle, int show);
    virtual void OnBanner(std::uint16_t kind, const std::string& linkText, const unsigned char* picture,
                          std::uint32_t pictureLength, std::uint16_t seconds, std::uint32_t id);
    virtual void Reset();
    virtual void ReportClick();
    virtual CPromoDialog* NewBannerWindow();
    virtual void LoadLinkText();
    virtual void RemoveAll();
    virtual int UpdateAll();

    void OnBroadcast(const char* text1, const char* text2, const char* text3, const unsigned char* data1,
                     std::uint32_t length1, const unsigned char* data2, std::uint32_t length2,
                     const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers) override;

    // What the banner windows read.
    int HasServerBanner() const { return m_serverBanner; }
    std::uint32_t GetBannerId() const { return m_id; }
    std::uint16_t GetDisplaySeconds() const { return m_seconds; }
    const std::string& GetLinkText() const { return m_linkText; }
    // Hands out the service's own pointer, not a copy. It can be null, and the bytes carry no
    // terminator, so read it together with GetPictureLength and do not keep it across a change of
    // banner.
    const unsigned char* GetPicture() const { return m_picture; }
    std::uint32_t GetPictureLength() const { return m_pictureLength; }

protected:
    // Turns a caller's untyped handle into a list position, so a handle can be checked against the
    // list before it is used as a window.
    std::list<CPromoDialog*>::iterator FindBanner(void* handle);
    void RemoveEntry(std::list<CPromoDialog*>::iterator entry);

    std::list<CPromoDialog*> m_windows;  // newest first
    CProtocolAdapter* m_adapter = nullptr;
    std::string m_linkText;
    std::uint32_t m_id = 0;
    // Pointer and length belong together and start as null and 0; update both in one step, because
    // the windows read them separately.
    const unsigned char* m_picture = nullptr;
    std::uint32_t m_pictureLength = 0;
    // Whole seconds, at most 65535. A Windows timer counts in milliseconds, and even 65535 * 1000
    // fits its 32-bit interval.
    std::uint16_t m_seconds = 0;
    int m_serverBanner = 0;
    int m_connected = 0;
};

#endif

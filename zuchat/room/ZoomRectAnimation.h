#ifndef ZUCHAT_ZOOM_RECT_ANIMATION_H
#define ZUCHAT_ZOOM_RECT_ANIMATION_H

// A focus rectangle flying across the screen from one rectangle to
// another: from the state indicator to the local user's avatar when a
// place is entered, and from a promo into the What's Hot tab. While it
// flies the program holds the mouse, runs at high priority and keeps the
// desktop from drawing; Stop gives all of that back.
#include "Afx.h"
#include "ZoomRectRules.h"

class CZoomRectAnimation {
public:
    enum { TimerId = 100 };

    CZoomRectAnimation();
    ~CZoomRectAnimation();
    CZoomRectAnimation(const CZoomRectAnimation&) = delete;
    CZoomRectAnimation& operator=(const CZoomRectAnimation&) = delete;

    // Screen rectangles; sizeDirection +1 grows, -1 shrinks; a zero
    // pixelsPerStep keeps the screen's default; block keeps avatar zooms
    // out until this flight ends.
    void Setup(const RECT& source, const RECT& destination, int sizeDirection, int pixelsPerStep, BOOL block);
    // Direction 1 from the state indicator to the avatar (growing), 0 back
    // (shrinking); 2 while a blocking flight is set up or flying.
    int SetupAvatarZoom(int direction, const RECT& indicator, const RECT& avatar, CWnd* placeView);
    // owned: the application keeps the object and hears of the end;
    // otherwise it deletes itself after its last rectangle. 0 while
    // another flight runs or when no timer could be had; the block this
    // setup put up is then lifted.
    BOOL Start(BOOL owned);
    void Stop();

    BOOL IsPrepared() const { return m_prepared; }
    BOOL IsRunning() const { return m_running; }
    const ZoomPlan& GetPlan() const { return m_plan; }
    int GetStepsDrawn() const { return m_drawn; }

    static CZoomRectAnimation* Running() { return s_running; }
    static BOOL IsBlocking() { return s_block; }
    // The application's word that an owned flight ended.
    static void SetEndHandler(void (*handler)(CZoomRectAnimation*)) { s_endHandler = handler; }
    // One frame now (the timer's work; tests step with it).
    void Tick();

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void DrawOutline(HDC dc, const ZoomRect& rect);
    HDC OpenScreen();
    void ReleaseBlock();

    ZoomPlan m_plan;
    int m_pixelsPerStep;
    int m_drawn = 0;
    BOOL m_hasLast = FALSE;
    ZoomRect m_last{0, 0, 0, 0};
    BOOL m_prepared = FALSE;
    BOOL m_running = FALSE;
    BOOL m_owned = FALSE;
    BOOL m_blocks = FALSE;  // this setup put up the block on avatar zooms
    UINT_PTR m_timer = 0;
    HRGN m_clip = nullptr;
    HWND m_previousCapture = nullptr;
    HWND m_captureWindow = nullptr;

    static CZoomRectAnimation* s_running;
    static BOOL s_block;
    static void (*s_endHandler)(CZoomRectAnimation*);
};

#endif

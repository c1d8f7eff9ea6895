#ifndef ZUCHAT_FILE_PREVIEW_WND_H
#define ZUCHAT_FILE_PREVIEW_WND_H

// The small window inside the Receive File dialog that shows a received
// avatar, or stands under the balloon that plays a received gesture.
#include <string>

#include "Afx.h"
#include "Dib.h"

class CFileDialogHost;

class CFilePreviewWnd : public CWnd {
public:
    explicit CFilePreviewWnd(CFileDialogHost* host);
    ~CFilePreviewWnd() override;

    // A hidden child window; the default avatar until a picture loads.
    virtual BOOL Create(int x, int y, int width, int height, CWnd* parent);
    BOOL LoadPicture(const std::string& path);

protected:
    void OnPaint();
    void OnMove(int x, int y);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    LRESULT OnMiddleButton(WPARAM, LPARAM);

private:
    CFileDialogHost* m_host;
    CDib m_picture;

    DECLARE_MESSAGE_MAP()
};

#endif

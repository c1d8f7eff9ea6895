#ifndef ZU_GESTURE_BUTTON_H
#define ZU_GESTURE_BUTTON_H

// The owner-drawn button that shows the gesture chosen for the next chat
// line or instant message: the gesture's thumbnail, or the resource
// library's small face while none is chosen, greyed while the button is
// disabled.
#include <string>

#include "Afx.h"
#include "Dib.h"

class CGestureButton : public CButton {
public:
    CGestureButton();
    ~CGestureButton() override;

    // The gesture of the file folder\fileName.zua, shown by its thumbnail.
    // An empty name, or a file that does not load, leaves no gesture and
    // shows the default face.
    void SetGesture(const char* name, const char* fileName, const char* folder);
    const std::string& GetGesture() const { return m_name; }
    BOOL HasGesture() const { return !m_name.empty(); }
    void SetBackColor(COLORREF colour);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    void ShowDefaultPicture();
    void DrawFace(HDC dc, const RECT& item, BOOL pressed, BOOL disabled);

    std::string m_name;
    COLORREF m_back;
    CDib m_picture;
    CDib m_disabled;
    DECLARE_MESSAGE_MAP()
};

#endif

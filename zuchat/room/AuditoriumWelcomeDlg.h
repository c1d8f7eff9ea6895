#ifndef ZUCHAT_ROOM_AUDITORIUM_WELCOME_DLG_H
#define ZUCHAT_ROOM_AUDITORIUM_WELCOME_DLG_H

// The welcome of an event that starts: its text, and its picture once the
// event service sends it (a crossed box stands in while it is expected).
// One is open at a time; a new event start replaces it.
#include <memory>
#include <string>

#include "Afx.h"
#include "SingleModelessDlg.h"

class CDib;

class CAuditoriumWelcomeDlg : public CSingleModelessDlg<CAuditoriumWelcomeDlg> {
public:
    static CAuditoriumWelcomeDlg* Open(const std::string& eventName, const std::string& text, bool pictureExpected);

    // "<place> 100" to the place's transcript service, when it has one.
    static void DownloadTranscript();

    // The event's picture (taken over); none leaves the dialog as it is.
    void SetPicture(CDib* picture);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CAuditoriumWelcomeDlg(const std::string& text, bool pictureExpected);
    void PostNcDestroy() override;

private:
    void Paint(HDC dc);
    void PaintBackground(HDC dc);
    RECT PictureRect() const;

    std::string m_text;
    bool m_pictureExpected;
    std::unique_ptr<CDib> m_picture;
};

#endif

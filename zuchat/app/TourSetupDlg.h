#ifndef ZUCHAT_TOUR_SETUP_DLG_H
#define ZUCHAT_TOUR_SETUP_DLG_H

// The Tour Setup dialog: the bus the Guide a Tour command starts (for 2 or
// for 11 people), its picture and the tour's name, kept in the settings.
// A bus double-clicked, or dragged onto the room, starts the tour at once.
#include <string>

#include "Afx.h"
#include "CaptionedPictureWnd.h"

class CTourSetupDlg;

// One bus in the dialog: its picture without caption lines, draggable; its
// bubble names the tour.
class CTourPreviewWnd : public CCaptionedPictureWnd {
public:
    CTourPreviewWnd(CTourSetupDlg* dialog, int capacity, int width, int height);
    int GetCapacity() const { return m_capacity; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetPicturePath() const { return m_path; }
    void SetPicturePath(const std::string& path) { m_path = path; }
    void SetTourName(const std::string& name) { m_tourName = name; }

    void Select() override;
    BOOL DropAt(int x, int y) override;
    BOOL CanDropAt(int x, int y, int* kind) override;
    std::string GetBubbleText() override;
    // No caption lines: the bus alone.
    void DrawTexts(CDC*) override {}

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);

private:
    CTourSetupDlg* m_dialog;
    int m_capacity;
    std::string m_name, m_path, m_tourName;
    DECLARE_MESSAGE_MAP()
};

class CTourSetupDlg : public CDialog {
public:
    enum { TemplateId = 118 };
    explicit CTourSetupDlg(CWnd* parent = nullptr);
    ~CTourSetupDlg() override;

    // Shows that bus alone, marked (nullptr: none).
    void SelectPreview(CTourPreviewWnd* preview);
    CTourPreviewWnd* GetSelected() const { return m_selected; }
    CTourPreviewWnd* GetPreview(int capacity) { return capacity > 2 ? &m_large : &m_small; }
    // Stores the selection in the settings and saves them; FALSE (message
    // shown) without a selection.
    BOOL Apply();
    // Applies, starts the tour with the Guide a Tour command and closes.
    void StartTour();
    void Close() { EndDialog(IDOK); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSmall();
    void OnLarge();
    void OnChange();
    void OnNameChange();

private:
    CWnd m_frame;
    CTourPreviewWnd m_small, m_large;
    CTourPreviewWnd* m_selected = nullptr;
    std::string m_tourName;
    DECLARE_MESSAGE_MAP()
};

#endif

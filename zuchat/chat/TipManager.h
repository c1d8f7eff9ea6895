#ifndef ZUCHAT_TIP_MANAGER_H
#define ZUCHAT_TIP_MANAGER_H

// The tips of the day: the manager picks the next tip of a type, keeps per
// type whether its tips are wanted and which was shown last, writes that
// state to the settings ("LastTipNew" of section "Tips") after every
// change, and owns the one tip dialog.
#include <vector>

#include "Afx.h"
#include "OwnerDrawButton.h"
#include "TipState.h"

class CClientSettings;
class CTipManager;

class CTipDlg : public CDialog {
public:
    explicit CTipDlg(CTipManager* manager);
    BOOL OnInitDialog() override;
    // The tip's ids and whether its type is wanted.
    void SetTip(const TipRow& row, BOOL wanted);
    const TipRow& GetTip() const { return m_tip; }

protected:
    void OnNextTip();
    void OnOK() override;
    void OnCancel() override;
    void StoreWanted();

    CTipManager* m_manager;
    COwnerDrawButton m_area;
    TipRow m_tip = {0, 0, 0, 0, 0};
    DECLARE_MESSAGE_MAP()
};

class CTipManager {
public:
    // Tip types: 1 start-up, 2 tour, 3 auditorium, 5 observing.
    enum { Startup = 1, Tour = 2, Auditorium = 3, Observing = 5 };

    CTipManager() = default;
    ~CTipManager();
    CTipManager(const CTipManager&) = delete;
    CTipManager& operator=(const CTipManager&) = delete;

    // The settings that keep the state text and the start-up tips flag.
    void SetSettings(CClientSettings* settings) { m_settings = settings; }
    void Show(int type, int forced);
    void SetWanted(BOOL wanted);
    void ShowNext();
    // The start-up tips flag the dialog sets from the tip it shows.
    void SetStartUpFlag(BOOL on);

    CTipDlg* GetDialog() const { return m_dialog; }
    const std::vector<TipStateEntry>& GetEntries() const { return m_entries; }

private:
    TipStateEntry* Find(int type);
    void SaveState();

    std::vector<TipStateEntry> m_entries;
    CTipDlg* m_dialog = nullptr;
    int m_type = 0;
    BOOL m_nextTip = FALSE;
    CClientSettings* m_settings = nullptr;
};

#endif

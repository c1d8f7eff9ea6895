#ifndef PINGWELL_MESSAGE_WND_H
#define PINGWELL_MESSAGE_WND_H

// The tracker's instant-message windows, all modeless dialogs under the
// desktop that the instant-message manager creates and tracks:
//   CListDialog      a dialog with a participant table (the conference
//                    window lists the people in its room from it);
//   CMessageWnd      the transcript, the input line and Send that the
//                    conversation and conference windows share;
//   CConversationDlg one person's conversation (compact until Respond);
//   CSendMessageDlg  one message to a person, asking the server first
//                    whether a typed name is there.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "ChatEdit.h"
#include "ChatTranscript.h"
#include "ConferenceManager.h"
#include "ImWindows.h"
#include "ImageButton.h"
#include "MessageBanner.h"
#include "Participants.h"
#include "PeopleDialogs.h"

class CImManager;
class CSettings;

// The participant table lives in the window-free part, so the conference
// manager works on the very table a room window lists.
class CListDialog : public CDialog, public CParticipantTable {
public:
    explicit CListDialog(UINT templateId) : CDialog(templateId) {}

protected:
    CImManager* im_ = nullptr;
};

class CMessageWnd : public CListDialog, public IMessageWindow {
public:
    enum { TranscriptId = 1106, InputId = 1105, SendId = 1107, MaxInput = 500 };
    explicit CMessageWnd(UINT templateId) : CListDialog(templateId) {}
    ~CMessageWnd() override;

    // -- what the manager asks (IMessageWindow) ------------------------
    void Dispose() override { AfxDeleteLater(this); }
    void Close() override;
    void Activate() override;
    void SetKeepOnTop(int onTop) override;
    int GetPosition(int* x, int* y) override;
    void MoveTo(int x, int y) override;
    void SetPromoClient(void* promo) override { promo_ = promo; }
    void AddLine(const std::string& speaker, const std::string& text, int own) override;
    int GetRect(ImRect* rect) override;
    void SaveLines(std::vector<ImSavedLine>* lines) override;

    void Show(int show);
    void AddColouredLine(const std::string& speaker, const std::string& text, COLORREF colour);
    // An empty text adds an empty separator line.
    void AddNotice(const std::string& text);
    virtual void FocusInput();
    int HasLines() const { return transcript_.HasLines(); }
    std::uint32_t GetMemberId() const { return memberId_; }
    const std::string& GetLastSpeaker() const { return lastSpeaker_; }
    CChatTranscript& Transcript() { return transcript_; }
    // The banner service's banner in the banner area, when there is one.
    const CMessageBanner& Banner() const { return promoBanner_; }

    // The pieces both derived windows build from: a picture button in place
    // of a template's button (or at a new place), the tiled background
    // brush, and a system menu without Size and Maximize.
    static void PlaceButton(CWnd* dialog, CImageButton& button, UINT id, int x, int y, int width, int height,
                            UINT up, UINT down, UINT hover, UINT disabled = 0);
    static HBRUSH TileBrush();
    // Erases the window's client area with the tiled brush; 0 without one.
    static int EraseWithTile(HWND wnd, HDC dc, HBRUSH tile);
    static void RemoveSizing(HWND wnd);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The typed line, normalised, to wherever the window sends.
    virtual void SendLine() = 0;
    virtual void Layout() {}
    virtual void OnCancelWindow() = 0;
    // Sound and tray blink for a line of somebody else's, as the alert
    // settings say.
    virtual void AlertNewLine();
    // Keeps the input at its first 500 characters, the caret at the end.
    void LimitInput();
    CSettings* Settings() const;
    std::string InputText() const;
    // The banner area in place of the template's control, showing its own
    // picture; the banner service's banner goes into it when the window has
    // a promotion client, else the client is dropped.
    void MakeBannerArea(UINT id);

    CChatEdit input_;
    CChatTranscript transcript_;
    std::uint32_t memberId_ = 0;
    std::string memberName_;
    std::string lastSpeaker_;
    void* conference_ = nullptr;
    void* promo_ = nullptr;
    // The tiled background, painted once the layout is ready.
    HBRUSH background_ = nullptr;
    int layoutReady_ = 0;
    CImageButton banner_;
    CMessageBanner promoBanner_;
};

class CConversationDlg : public CMessageWnd {
public:
    enum { TemplateId = 119, RespondId = 1110, ConferenceId = 1090, AddId = 1176, BannerId = 1042,
           BaseWidth = 370, MinHeight = 263 };
    // listed: the sender's name was found in the people list.
    explicit CConversationDlg(int listed) : CMessageWnd(TemplateId), listed_(listed) {}

    int Create(std::uint32_t memberId, const std::string& name, CImManager* manager, void* conferenceManager,
               void* parent) override;
    int IsCompact() const { return compact_; }
    CImageButton& Button(UINT id);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SendLine() override;
    void Layout() override;
    void OnCancelWindow() override;
    void Respond();
    void Conference();
    void AddPerson();
    // The member replies go to (the display name may belong to another).
    std::string RealMemberName() const;
    void MakeButton(CImageButton& button, UINT id, int width, int height, UINT up, UINT down, UINT hover,
                    UINT disabled = 0);

    int listed_;
    int compact_ = 1;
    int normalHeight_ = 0;
    CImageButton respond_, cancel_, send_, add_, conference_button_;
};

class CSendMessageDlg : public CDialog, public ISendDialog {
public:
    enum { TemplateId = 115, MessageId = 1108, NameId = 1029, AvailableId = 1001, SendId = 1107,
           MaxName = 128, MaxMessage = 500 };
    CSendMessageDlg() : CDialog(TemplateId) {}
    ~CSendMessageDlg() override;

    int Create(std::uint32_t memberId, const std::string& displayName, const std::string& memberName,
               CImManager* manager, void* parent) override;
    void SetAvailability(std::uint32_t memberId) override;
    void Dispose() override { AfxDeleteLater(this); }
    void Close() override;
    void Activate() override;
    void SetKeepOnTop(int onTop) override;
    int GetPosition(int* x, int* y) override;
    void MoveTo(int x, int y) override;

    int IsWaiting() const { return waiting_; }
    const std::string& GetHeading() const { return heading_; }
    CImageButton& SendButton() { return send_; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UpdateSend();
    void Send();
    void SetWaiting(int waiting);

    CImManager* im_ = nullptr;
    std::uint32_t memberId_ = 0;
    std::string displayName_;
    std::string memberName_;
    std::string heading_;
    int waiting_ = 0;
    HCURSOR arrow_ = nullptr;
    HCURSOR wait_ = nullptr;
    HBRUSH background_ = nullptr;
    CImageButton send_, cancel_;
    CEnterEdit message_;
};

#endif

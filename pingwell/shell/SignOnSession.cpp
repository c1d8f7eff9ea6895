/*
 * Carries a sign-on from its credentials to its outcome. Start and StartWithToken fill the held
 * name and password and call SignOn; OnSignedOn stores the result in the settings, and
 * OnSignOnError picks the next step from the code's outcome, calling OnSignedOn itself where the
 * name and password are to be recorded. The base class leaves dialogs, list and timers to virtual
 * hooks, which CAutoSignOnSession passes to the frame. Its two timers share windowRunning_ and
 * windowExpired_, which decide whether a lost connection is retried or given up.
 */
#include "SignOnSession.h"

#include <cstdio>

#include "PwMessageBox.h"
#include "PwStrings.h"
#include "Settings.h"
#include "SignOnErrors.h"
#include "SignOnFrame.h"
#include "SignOnToken.h"
#include "TmyDebug.h"

namespace {

// printf-style filling of one %s or %d, without trusting the text.
std::string Fill(const std::string& format, const char* text, int number) {
    // Every %s and %d is replaced, not just the first; any other '%' is copied as it stands.
    // Inserted text is not scanned again, so a "%d" inside it stays literal.
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            out += format[i + 1] == 's' ? std::string(text ? text : "") : std::to_string(number);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

int PwRetrySeconds() { return ReadDebugSetting("PW_RETRY_SECONDS", 30); }
int PwReconnectWindowSeconds() { return ReadDebugSetting("PW_RECONNECT_WINDOW_SECONDS", 600); }
int PwTicketSeconds() { return ReadDebugSetting("PW_TICKET_SECONDS", 20); }
int PwHandOverSeconds() { return ReadDebugSetting("PW_HANDOVER_SECONDS", 30); }

CSignOnSession::CSignOnSession(CSettings* settings) : settings_(settings) {}

CSignOnSession::~CSignOnSession() = default;

int CSignOnSession::CanSignOnAutomatically() {
    if (settings_->GetShowSignOn()) return 0;
    return !settings_->GetLastName().empty() && !settings_->GetPassword().empty() ? 1 : 0;
}

int CSignOnSession::Start(int showDialog) {
    if (showDialog || !CanSignOnAutomatically()) {
        ShowSignInDialog();
        return 0;
    }
    name_ = settings_->GetLastName();
    password_.Set(settings_->GetPassword());
    return SignOn();
}

int CSignOnSession::StartWithToken(const std::string& token) {
    SignOnToken parts;
    // A token that does not split leaves the held name, password and server text as they were.
    if (token.empty() || !SplitSignOnToken(token, &parts)) return 0;
    serverText_ = parts.server;
    name_ = parts.name;
    password_ = parts.password;
    return SignOn();
}

void CSignOnSession::OnSignedOn(const std::string& name, const std::string& password, int signInFlag,
                                int listFlag) {
    // The list is saved before the settings take the new name, while they still belong to the
    // previous member.
    SaveList();
    bool changed = false;
    std::string stored = settings_->GetLastName();
    // An empty stored name is a first sign-on, not a change of member: "" to "ann" leaves changed
    // false, "ann" to "bob" sets it.
    if (!stored.empty()) {
        settings_->Save();
        changed = stored != name;
    }
    name_ = name;
    password_.Set(password);
    settings_->SetLastName(name);
    settings_->SetPassword(password);
    settings_->SetShowSignOn(signInFlag);
    if (changed) {
        // The new member's options come from its own file: the sign-on
        // section goes to the main file and everything is read again.
        settings_->SaveSignOn();
        settings_->Load();
        // Load has just read the settings again, so this sign-on's password and flag are put back
        // over what it read.
        settings_->SetPassword(password);
        settings_->SetShowSignOn(signInFlag);
    }
    // The file takes this sign-on's own choice at once: a password the user
    // chose not to keep leaves it now, not at the next save, which a killed
    // or crashed program never reaches (the save above wrote the sign-on
    // before this one).
    settings_->SaveSignOn();
    settings_->ResetLastFile();
    // The list follows the member even when the sign-on itself was
    // refused: the tree of the previous one, kept under the new one's
    // settings, would be saved into his file and uploaded as his.
    if (listFlag || changed) AfterSignOnList(changed ? 1 : 0);
    if (settings_->GetAwayEmail().empty()) settings_->SetAwayEmail(name);
    if (settings_->GetInviteNickName().empty()) settings_->SetInviteNickName(CSettings::DefaultInviteNickName(name));
}

std::string CSignOnSession::MessageFor(int code) const {
    SignOnErrorEntry entry = LookupSignOnError(code);
    if (!entry.stringId) return "";
    std::string text = Fill(PwLoadString(unsigned(entry.stringId)), "", code);
    if (entry.outcome == SignOnProtection) return text;
    std::string host = settings_->GetCommunity();
    // Only the prefix takes the host; the code's text is filled separately and appended, so a '%'
    // in the host cannot affect it.
    return Fill(PwLoadString(IDS_PW_UNABLE_TO_CONNECT), host.c_str(), 0) + text;
}

void CSignOnSession::OnSignOnError(int code, const std::string& givenName, const std::string& givenPassword,
                                   int signInFlag) {
    if (code == 0) return;
    std::string name = givenName.empty() ? name_ : givenName;
    std::string password = givenPassword.empty() ? password_.Text() : givenPassword;
    TmyWipedOnExit wiped(password);
    SignOnErrorEntry entry = LookupSignOnError(code);
    std::string message = MessageFor(code);
    switch (entry.outcome) {
    case SignOnQuiet:
        OnSignedOn(name, password, signInFlag, 0);
        StopReconnect();
        break;
    case SignOnReconnect:
        // Within the window this only arms the timers and sets the status; once the window has
        // expired it shows the message and the dialog before the credentials are stored.
        OnConnectionLost(message);
        OnSignedOn(name, password, signInFlag, 0);
        break;
    case SignOnReport:
        OnSignedOn(name, password, signInFlag, 0);
        StopReconnect();
        PwMessageBox(message);
        break;
    case SignOnReportAndAsk:
        StopReconnect();
        if (PwMessageBox(message) == PwIdOk && !signInOpen_) ShowSignInDialog();
        break;
    case SignOnRegister:
        ShowRegisterDialog();
        break;
    case SignOnProtection:
        PwMessageBox(message);
        OnSignedOn(name, password, signInFlag, 0);
        StopReconnect();
        break;
    case SignOnUnknown:
        PwMessageBox(message);
        break;
    }
}

bool CSignOnSession::TakeServerPassword(const std::string& text, bool signedOn) {
    if (!signedOn || text.empty() || text.size() > 255) return false;
    // The bytes are read as unsigned, so 128 to 255 pass; as signed chars they would be negative
    // and fail the test against 32.
    for (unsigned char c : text)
        if (c < 32 || c == 127) return false;
    password_.Set(text);
    settings_->SetPassword(text);
    return true;
}

// -- CAutoSignOnSession -----------------------------------------------------

CAutoSignOnSession::CAutoSignOnSession(CSettings* settings, ISignOnFrame* frame, unsigned retryMs, unsigned windowMs)
    : CSignOnSession(settings), frame_(frame), retryMs_(retryMs), windowMs_(windowMs) {}

CAutoSignOnSession::~CAutoSignOnSession() {
    // Both kills go through frame_, so the frame must outlive the session while a timer is set.
    KillRetry();
    KillWindow();
}

void CAutoSignOnSession::KillRetry() {
    // The stored id only tells whether the timer is set; the kill uses the fixed id.
    if (retryTimer_) frame_->KillTimer(RetryTimer);
    retryTimer_ = 0;
}

void CAutoSignOnSession::KillWindow() {
    if (windowTimer_) frame_->KillTimer(WindowTimer);
    windowTimer_ = 0;
}

void CAutoSignOnSession::EndWindow() {
    KillWindow();
    windowRunning_ = 0;
    // Clearing the expired flag too lets the next lost connection start a full new window instead
    // of giving up at once.
    windowExpired_ = 0;
    frame_->SetSignOnCommandsAllowed(1);
    frame_->ShowStatus();
}

void CAutoSignOnSession::ShowServerInaccessible() { frame_->ShowServerInaccessible(1); }
void CAutoSignOnSession::SaveList() { frame_->SaveList(); }

void CAutoSignOnSession::StopReconnect() {
    KillRetry();
    EndWindow();
}

void CAutoSignOnSession::AfterSignOnList(int changedMember) {
    if (changedMember) {
        frame_->LoadList();
        return;
    }
    frame_->OnListLoaded();
    if (settings_->GetListChanged()) frame_->NotifyListChanged();
}

void CAutoSignOnSession::ShowSignInDialog() {
    if (signInOpen_) return;
    frame_->ShowSignInDialog(settings_->GetLastName(), settings_->GetShowSignOn() ? "" : settings_->GetPassword(),
                             settings_->GetCheckSavePass());
}

void CAutoSignOnSession::ShowRegisterDialog() {
    if (frame_->ShowServerInaccessible(0) != PwIdOk) ShowSignInDialog();
}

int CAutoSignOnSession::SignOn() { return frame_->SignOn(name_, password_.Text(), 0, 0); }

// The first loss starts the window and the retry timer; later losses restart only the retry, so
// the window is not extended. With 30000 and 600000 ms, a loss at 590 s still arms a retry, while
// one after 600 s finds the window expired, arms nothing and asks the user.
void CAutoSignOnSession::OnConnectionLost(const std::string& text) {
    if (windowExpired_) {
        windowExpired_ = 0;
        frame_->SetSignOnCommandsAllowed(0);
        frame_->ShowStatus();
        PwMessageBox(text);
        ShowServerInaccessible();
        return;
    }
    if (!windowRunning_) {
        windowTimer_ = frame_->SetTimer(WindowTimer, windowMs_);
        // If the window timer could not be set, this stays 0 and the next loss tries to set it
        // again.
        windowRunning_ = windowTimer_ != 0;
    }
    KillRetry();
    retryTimer_ = frame_->SetTimer(RetryTimer, retryMs_);
    frame_->SetStatusText(PwLoadString(IDS_PW_CONNECTING));
    frame_->SetSignOnCommandsAllowed(0);
}

void CAutoSignOnSession::OnRetryTimer() {
    // The timer is stopped before the attempt, so one expiry makes one attempt; only another
    // OnConnectionLost arms it again.
    KillRetry();
    if (frame_->SignOnStored(1)) EndWindow();
}

void CAutoSignOnSession::OnWindowTimer() {
    KillWindow();
    windowRunning_ = 0;
    // Nothing is shown here and a pending retry keeps its timer; the flag takes effect at the next
    // OnConnectionLost, unless EndWindow clears it first.
    windowExpired_ = 1;
}

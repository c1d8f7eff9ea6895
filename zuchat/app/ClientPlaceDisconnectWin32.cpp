// A lost connection: what the user is told, and whether the client
// reconnects by itself, asks, or stops.
#include "ClientPlace.h"

#include <cstdio>

#include "AppShortcuts.h"
#include "ChatWnd.h"
#include "PlaceRules.h"
#include "SmallDialogs.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

// Every loss ends the session's windows and resets the main window, but only a nonzero reason goes
// on to HandleDisconnect. Reports that come before the application has started are ignored.
void CPlace::OnDisconnected(int reason, std::uint32_t detail) {
    CZuChatApp* app = GetZuChatApp();
    if (!app->IsStarted()) return;
    CZuChatApp::CallbackScope scope(app);
    if (m_lossReported) return;
    // A zero reason leaves the flag clear, so a later report with a real reason still gets
    // through. Once set, it turns away further reports until OnSignedOn or a new connection clears
    // it.
    m_lossReported = reason != 0;
    ZuUiTrace("place Disconnected %d %u", reason, (unsigned)detail);
    // A place request on its way went with the connection.
    m_followUp.Drop();
    CChatWnd* main = app->GetChatWnd();
    if (main) main->ResetForDisconnect();
    app->SetSwitching(0);
    if (main) main->SetStatusTextId(IDS_DISCONNECTED, TRUE);
    EndSession();
    if (main && main->m_hWnd) main->StopIdleTimer();
    // With reason 0 the cleanup above is all that happens: no message, no reconnect, and the
    // sign-on password is not forgotten here.
    if (reason == 0) return;
    app->ForgetSignOnPassword();
    HandleDisconnect(reason, detail);
}

// Collects the reason and the client's state into a context, lets DecideDisconnectOutcome choose
// from it, and carries out the one outcome it returns.
void CPlace::HandleDisconnect(int reason, std::uint32_t detail) {
    CZuChatApp* app = GetZuChatApp();
    CDisconnectContext context;
    context.reason = reason;
    context.detail = detail;
    context.firstInaccessible = s_firstInaccessible != 0;
    context.hasSignOnPage = app->HasSignOnPage() != FALSE;
    context.signOnMode = app->GetSignOnMode();
    CDisconnectOutcome outcome = DecideDisconnectOutcome(context);
    const std::string server = app->GetCommunityServer();

    // The questions and the dialog below are modal: they wait until the
    // connection's report has returned.
    switch (outcome.kind) {
    case CDisconnectOutcome::Nothing:
        break;
    case CDisconnectOutcome::Message:
        ReportLoss(outcome);
        break;
    case CDisconnectOutcome::Retry:
        // Only a retry that must first ask the user is put off; any other runs at once. The lambda
        // copies the outcome, because the local one is gone by the time it runs.
        if (app->IsReconnectQuestionDue())
            app->RunOutsideCallback([this, outcome] { RetryAfterLoss(outcome); });
        else
            RetryAfterLoss(outcome);
        break;
    case CDisconnectOutcome::Dialog:
        // The flag is static, so it stays cleared for later places too, and the next decision is
        // made with firstInaccessible false.
        s_firstInaccessible = 0;
        app->RunOutsideCallback([this] { AskReconnect(); }, true);
        app->SetReconnectCounter(-1);
        app->GetInterfaceManager().NotifyDisconnectCommunity(reason);
        break;
    case CDisconnectOutcome::Plain:
        if (outcome.withNickname)
            app->PostMessageBox(IDS_BLANK, outcome.textId,
                                app->GetSettings().GetIdentityNickName(server).c_str());
        else
            app->PostMessageBox(IDS_BLANK, outcome.textId);
        break;
    case CDisconnectOutcome::ClearNickname:
        // Emptied first, so that a sign-on continued below no longer finds the old nickname in the
        // settings.
        app->GetSettings().SetIdentityNickName("", server);
        if (outcome.continueSignOn) app->ContinueSignOn();
        break;
    }
    // These two kinds may still reconnect and need the password. It is dropped later instead: by
    // ReportLoss if no retry starts, by AskReconnect if the user declines, or by OnSignedOn after
    // success.
    if (outcome.kind != CDisconnectOutcome::Retry && outcome.kind != CDisconnectOutcome::Dialog)
        app->DropReconnectPassword();
}

void CPlace::RetryAfterLoss(const CDisconnectOutcome& outcome) {
    CZuChatApp* app = GetZuChatApp();
    // False means no attempt was started, so the same outcome is reported as a final loss.
    if (!app->TryReconnect()) {
        ReportLoss(outcome);
        return;
    }
    if (CStateIndicator* indicator = app->GetStateIndicator()) indicator->SetState(CStateIndicator::Waiting);
    if (CChatWnd* main = app->GetChatWnd()) {
        CString text = LoadText(IDS_RECONNECTING_TO);
        text += app->GetCommunityServer().c_str();
        main->SetStatusText(text, TRUE);
    }
    app->GetInterfaceManager().NotifyDisconnectCommunity((int)outcome.textId);
}

void CPlace::ReportLoss(const CDisconnectOutcome& outcome) {
    CZuChatApp* app = GetZuChatApp();
    if (outcome.refuseMode) app->SetSignedOnFlag(outcome.refuseMode);
    // Without a message the loss still runs through the steps below.
    if (outcome.show)
        app->PostMessageBox(IDS_QUORIN_CHAT_SERVER_IS_INACCESSIBLE, outcome.textId, app->GetCommunityServer().c_str(),
                            outcome.number);
    app->SetReconnectCounter(-1);
    // No reconnect follows: the password is not kept for one.
    app->DropReconnectPassword();
    app->GetInterfaceManager().NotifyDisconnectCommunity((int)outcome.textId);
}

void CPlace::AskReconnect() {
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    // The Server Inaccessible dialog: Reconnect, Cancel, or More Info.
    BOOL wasModal = app->IsModal();
    // The modal flag is changed only if it was clear. When another dialog has already set it, it
    // stays set after this one closes.
    if (!wasModal) app->SetModal(TRUE);
    CClientServerInaccessibleDlg dialog(main && main->m_hWnd ? main : nullptr);
    const INT_PTR answer = dialog.DoModal();
    if (!wasModal) app->SetModal(FALSE);
    // Closing the dialog counts as declining, like any answer other than IDOK.
    if (answer != IDOK) {
        app->DropReconnectPassword();
        return;
    }
    // The query starts again once the connection's own report has returned.
    if (main && main->m_hWnd) main->PostReconnect();
}

/*
 * Turns the registry's calls into actions on the place and on the main window. Outgoing whispers
 * and name lookups go to m_place, while lines and notices go to the window and to the member's
 * chat pane, which is looked up anew in each call and may be absent. A held line ends in one of
 * three calls here: sent, refused or unanswered. NowMs and WakeIn supply the clock and the one
 * timer used for waiting.
 */
#include "PlaceImSender.h"

#include "ChatPane.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

void CPlaceImSender::Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload,
                             CImWhisperKind kind) {
    // A kind other than FileRequest goes out as an ordinary instant message.
    m_place->WhisperFor(kind == CImWhisperKind::FileRequest ? CPlace::WhisperFileRequest : CPlace::WhisperIm,
                        member, text, payload);
}

void CPlaceImSender::NotifySent(const std::string& text, const TmyOctets& payload) {
    CClientMyself* myself = m_place->GetMyselfPerson();
    if (!myself) return;
    GetZuChatApp()->GetInterfaceManager().NotifySay(myself->GetId(), myself->GetBodyName(), text, payload, 4);
}

bool CPlaceImSender::ShowIm(const ZuMemberRef& member, const std::string& nickname, const std::string& text,
                            const TmyOctets& payload, const std::string& replyText, const std::string& displayName) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    return main && main->AddImMessage(member, nickname, text, payload, replyText, displayName);
}

void CPlaceImSender::ShowNotFound(const std::string& name) {
    GetZuChatApp()->ShowInfoMessage(IDS_BLANK, IDS_USER_NOT_FOUND, 0, name.c_str());
}

void CPlaceImSender::ImRefused(const ZuMemberRef& member) {
    ZuUiTrace("im WindowRefused %u", unsigned(member.Id()));
}

std::uint32_t CPlaceImSender::SendLookup(const std::string& name) {
    // A name search, case ignored, the whole name.
    return m_place->SendNumbered(name, false, true, 0);
}

bool CPlaceImSender::InSight(const ZuMemberRef& member) { return m_place->HasInPlace(member); }

void CPlaceImSender::HeldLineSent(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    // Without a main window neither the line nor the pane is updated.
    if (!main) return;
    main->ShowOwnImLine(member, text, payload);
    if (CChatPane* pane = main->GetChatTabRow() ? main->GetChatTabRow()->FindImPane(member) : nullptr)
        pane->HeldLineSent(text);
}

void CPlaceImSender::FileRequestRefused(const ZuMemberRef& member) {
    GetZuChatApp()->GetFileTransfer().OnSendFailed(member.Id(), 0);
}

void CPlaceImSender::HeldLineRefused(const ZuMemberRef& member) {
    // The member is marked gone in the place even when no window or pane is left to show it;
    // HeldLineUnanswered changes only the pane.
    m_place->GetMembers().Gone(member);
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (CChatPane* pane = main && main->GetChatTabRow() ? main->GetChatTabRow()->FindImPane(member) : nullptr)
        pane->ShowMemberGone();
}

void CPlaceImSender::HeldLineUnanswered(const ZuMemberRef& member) {
    ZuUiTrace("im LookupUnanswered %u", unsigned(member.Id()));
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (CChatPane* pane = main && main->GetChatTabRow() ? main->GetChatTabRow()->FindImPane(member) : nullptr)
        pane->ShowMemberGone();
}

// Milliseconds that wrap to 0 after about 49.7 days, so times need comparing by unsigned
// difference: from 0xFFFFFF00 to 0x100 is 0x200, or 512 ms.
std::uint32_t CPlaceImSender::NowMs() { return ::GetTickCount(); }

void CPlaceImSender::WakeIn(std::uint32_t ms) {
    // The main window's timer: it runs as long as the place does.
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (!main || !main->m_hWnd) return;
    // Setting the same id again replaces the pending wait, and Windows repeats the timer until it
    // is killed, which ms 0 does.
    if (ms)
        main->SetTimer(CChatWnd::ImWaitTimerId, ms);
    else
        main->KillTimer(CChatWnd::ImWaitTimerId);
}

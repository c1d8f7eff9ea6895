#ifndef ZUCHAT_PLACE_IM_SENDER_H
#define ZUCHAT_PLACE_IM_SENDER_H

// The place's answer to what its instant-message registry sends and shows:
// whispers from the place, notifications to the DDE clients, the partner's
// tab in the main window and the "not found" message.
#include "ImRegistry.h"

class CPlace;

class CPlaceImSender : public CImSender {
public:
    explicit CPlaceImSender(CPlace* place) : m_place(place) {}
    void Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload,
                 CImWhisperKind kind) override;
    void NotifySent(const std::string& text, const TmyOctets& payload) override;
    bool ShowIm(const ZuMemberRef& member, const std::string& nickname, const std::string& text, const TmyOctets& payload,
                const std::string& replyText, const std::string& displayName) override;
    void ShowNotFound(const std::string& name) override;
    void ImRefused(const ZuMemberRef& member) override;
    std::uint32_t SendLookup(const std::string& name) override;
    bool InSight(const ZuMemberRef& member) override;
    void HeldLineSent(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override;
    void HeldLineRefused(const ZuMemberRef& member) override;
    void FileRequestRefused(const ZuMemberRef& member) override;
    void HeldLineUnanswered(const ZuMemberRef& member) override;
    std::uint32_t NowMs() override;
    void WakeIn(std::uint32_t ms) override;

private:
    CPlace* m_place;
};

#endif

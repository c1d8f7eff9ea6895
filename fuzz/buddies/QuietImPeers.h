#ifndef FUZZ_QUIET_IM_PEERS_H
#define FUZZ_QUIET_IM_PEERS_H

// The instant-message manager's peers when only its reading is wanted: an
// adapter that sends nothing, windows that show nothing and a conference
// manager that joins nothing. Shared by the member-data fuzz target and the
// cost sweep.
#include <cstdint>
#include <string>
#include <vector>

#include "ImManager.h"
#include "ProtocolAdapter.h"

class QuietAdapter : public CProtocolAdapter {
public:
    int SendData(std::uint32_t, std::uint16_t, const std::string&, const unsigned char*, std::uint32_t) override {
        return 0;
    }
    int Send(std::uint32_t, std::uint16_t, const std::string&, const unsigned char*, std::uint32_t,
             std::uint32_t) override {
        return 0;
    }
    int Request(std::uint32_t* channel, std::uint16_t*, std::uint32_t* value) override {
        *channel = 5, *value = 0;
        return 0;
    }
    std::uint32_t GetOwnId() const override { return 1; }
    std::string GetObjectText(std::uint32_t) const override { return "me"; }
};

class NullWindow : public IMessageWindow {
public:
    void Close() override {}
    void Activate() override {}
    void SetKeepOnTop(int) override {}
    int GetPosition(int*, int*) override { return 0; }
    void MoveTo(int, int) override {}
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t, const std::string&, CImManager*, void*, void*) override { return 1; }
    void AddLine(const std::string&, const std::string&, int) override {}
    int GetRect(ImRect*) override { return 1; }
    void SaveLines(std::vector<ImSavedLine>*) override {}
};

class NullConference : public IConferenceManager {
public:
    void JoinByName(const std::string&, std::uint32_t) override {}
    void ShowInvitation(const std::string&, const std::string&, std::uint32_t, const std::string&,
                        std::uint32_t) override {}
};

#endif

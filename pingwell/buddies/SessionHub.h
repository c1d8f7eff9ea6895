#ifndef PINGWELL_SESSION_HUB_H
#define PINGWELL_SESSION_HUB_H

// The main frame's holder of the instant-message manager and the
// conference side for the whole run; forwards the frame's and the people
// list's calls to them.
#include <cstdint>
#include <string>

class CImManager;
class CProtocolAdapter;
class CTextFilterHook;

// The conference hub as the session hub drives it.
class IConferenceHub {
public:
    virtual ~IConferenceHub() {}
    virtual void Attach(CProtocolAdapter* adapter, void* promo) = 0;
    virtual void SetConnected(int connected) = 0;
    virtual void SetKeepOnTop(int onTop) = 0;
    virtual void SetImManager(CImManager* manager) = 0;
};

class CSessionHub {
public:
    // Neither is owned: the frame embeds both for the whole run.
    CSessionHub(CImManager* im, IConferenceHub* conference) : im_(im), conference_(conference) {}
    virtual ~CSessionHub() {}

    void Attach(CProtocolAdapter* adapter, void* promo, CTextFilterHook* hook);
    int OpenMessageTo(std::uint32_t memberId, const std::string& displayName, const std::string& memberName);
    void SetConnected(int connected);
    void SetKeepOnTop(int onTop);
    void SetAdvertBase(const std::string& text);
    void RequestAdvert();
    // A notice for the user from the buddy-list service.
    void ShowNotice(const std::string& text);
    // The buddy-list service reported a listed member online under this id,
    // or offline from it: the instant messages' book hears who holds it.
    void MemberPresence(int online, std::uint32_t memberId, const std::string& memberName);

    CImManager* GetImManager() const { return im_; }
    IConferenceHub* GetConferenceHub() const { return conference_; }

private:
    CImManager* im_;
    IConferenceHub* conference_;
};

#endif

/*
 * Fills in the settings for each kind of connection, turning host-order ports to network order
 * once, here, and leaving the address at TmyNoAddress until SetAddress is called.
 */
#include "TmyProxySettings.h"

#include "TmySockApi.h"

TmyProxySettings::TmyProxySettings(std::uint16_t serverPortOverride)
    : type_(None), port_(0), serverPort_(TmySockHostToNet16(serverPortOverride)), address_(TmyNoAddress),
      authenticate_(0), resolveMode_(ResolveLocally) {}

// authenticate_ stays 0 although there is a user: SOCKS4 sends the user id inside its request and
// has no separate authentication step.
TmyProxySettings::TmyProxySettings(const std::string& host, std::uint16_t port, const std::string& user)
    : type_(Socks4), host_(host), port_(TmySockHostToNet16(port)), serverPort_(0), address_(TmyNoAddress),
      authenticate_(0), user_(user), resolveMode_(ResolveLocally) {}

TmyProxySettings::TmyProxySettings(const std::string& host, std::uint16_t port, int authenticate,
                                   const std::string& user, const std::string& password,
                                   std::uint16_t resolveMode)
    : type_(Socks5), host_(host), port_(TmySockHostToNet16(port)), serverPort_(0), address_(TmyNoAddress),
      authenticate_(authenticate), user_(user), password_(password), resolveMode_(resolveMode) {}

TmyProxySettings::TmyProxySettings(const std::string& host, std::uint16_t port, std::uint16_t serverPortOverride,
                                   Type type)
    : type_(type), host_(host), port_(TmySockHostToNet16(port)),
      serverPort_(TmySockHostToNet16(serverPortOverride)), address_(TmyNoAddress), authenticate_(0),
      resolveMode_(ResolveLocally) {}

// ResolveOrByName yields 0 here; for SOCKS5 only NeverResolve yields 1. The HTTP types ignore the
// resolve mode, which their constructor sets to ResolveLocally.
int TmyProxySettings::ServerNameGoesToProxy() const {
    return (type_ == Socks5 && resolveMode_ == NeverResolve) || type_ == HttpConnect || type_ == HttpPost;
}

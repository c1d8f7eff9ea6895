#ifndef TMY_PROXY_SETTINGS_H
#define TMY_PROXY_SETTINGS_H

#include <cstdint>
#include <string>

#include "TmyObject.h"
#include "TmySecret.h"

// How a stream socket reaches the community server. Ports and the proxy's
// address are kept in network byte order; copied by value wherever kept
// (each socket has its copy), so the password is a secret that every copy
// wipes.
class TmyProxySettings : public TmyObject {
public:
    enum Type { None = 0, Socks4 = 1, Socks5 = 2, HttpConnect = 3, HttpPost = 4 };
    // Resolve modes of the server's name.
    enum Resolve { NeverResolve = 0, ResolveLocally = 1, ResolveOrByName = 2 };

    // Direct connection; a non-zero override replaces the configured server port.
    explicit TmyProxySettings(std::uint16_t serverPortOverride = 0);
    // SOCKS4 with a user id.
    TmyProxySettings(const std::string& host, std::uint16_t port, const std::string& user);
    // SOCKS5, optionally offering user name and password.
    TmyProxySettings(const std::string& host, std::uint16_t port, int authenticate, const std::string& user,
                     const std::string& password, std::uint16_t resolveMode);
    // HTTP CONNECT (or, with type HttpPost, the HTTP POST tunnel).
    TmyProxySettings(const std::string& host, std::uint16_t port, std::uint16_t serverPortOverride,
                     Type type = HttpConnect);

    int GetType() const { return type_; }
    const std::string& GetHost() const { return host_; }
    std::uint16_t GetPort() const { return port_; }                     // network order
    std::uint16_t GetServerPortOverride() const { return serverPort_; }  // network order
    std::uint32_t GetAddress() const { return address_; }
    void SetAddress(std::uint32_t networkOrder) { address_ = networkOrder; }
    int GetAuthenticate() const { return authenticate_; }
    const std::string& GetUser() const { return user_; }
    const std::string& GetPassword() const { return password_.Text(); }
    int GetResolveMode() const { return resolveMode_; }
    // Whether the server's name goes to the proxy instead of being resolved here.
    int ServerNameGoesToProxy() const;

private:
    int type_;
    std::string host_;
    std::uint16_t port_;
    std::uint16_t serverPort_;
    std::uint32_t address_;
    int authenticate_;
    std::string user_;
    TmySecret password_;
    int resolveMode_;
};

#endif

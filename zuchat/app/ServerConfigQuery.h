#ifndef ZUCHAT_SERVER_CONFIG_QUERY_H
#define ZUCHAT_SERVER_CONFIG_QUERY_H

// The chat client's connection to the community server. Connecting is the
// query: the attributes of the server's hello reply are the community's
// client settings, which are applied before the sign-on goes on.
#include <string>

#include "ZuServerConnection.h"

class CServerConfigQuery : public ZuServerConnection {
public:
    CServerConfigQuery() : ZuServerConnection(1) {}

    // Connects to server unless a query for it is still on its way (then 0).
    int Query(const std::string& server);
    int IsQueried() const { return m_queried; }

protected:
    void OnEstablished() override;
    void OnClosed(int reason) override;

private:
    int m_queried = 0;
    std::string m_server;
};

#endif

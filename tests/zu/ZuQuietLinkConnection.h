#ifndef TESTS_ZU_QUIET_LINK_CONNECTION_H
#define TESTS_ZU_QUIET_LINK_CONNECTION_H

// A connection under a link that neither reconnects nor reports: for runs
// that drive the link with bytes alone (fuzzing, benchmarks).
#include "ZuLinkPeers.h"

class ZuQuietLinkConnection : public ZuLinkConnection {
public:
    void ReconnectLink() override {}
    void LinkClosed(int) override {}
    bool IsReconnecting() const override { return false; }
    void LinkEstablished() override {}
    int LinkBrokeReason(int error) const override { return error; }
};

#endif

#ifndef ZU_CONNECTION_SOCKET_H
#define ZU_CONNECTION_SOCKET_H

#include "TmyStreamSocket.h"
#include "ZuLinkPeers.h"

class ZuMultiplexerLink;
class ZuServerConnection;

// The server connection's stream socket (keep-alive and sequence bytes):
// forwards every socket event to its connection or to the link it serves.
class ZuConnectionSocket : public TmyStreamSocket, public ZuLinkSocket {
public:
    // Built and registered with the socket task; null with *error set when
    // either fails.
    static ZuConnectionSocket* Create(ZuServerConnection* connection, int readMode, int* error);

    void SetLink(ZuMultiplexerLink* link) { link_ = link; }
    ZuMultiplexerLink* GetLink() const { return link_; }
    // Lets go of the connection and the link, then closes (with the
    // end-of-stream mark when connected). Nothing for a detached socket.
    void DetachAndClose();
    void Detach();

    // ZuLinkSocket
    void SendFrame(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2) override;
    void CloseFromLink() override;
    void BreakForResume() override { EndAsBroken(); }

protected:
    void OnResolved(TmyList& addresses) override;
    void OnResolveFailed(int error) override;
    void OnConnectFailed(int error) override;
    void OnMessage(std::uint32_t length, const unsigned char* data) override;
    void OnBroken(int error) override;
    void OnEventsDone() override;

private:
    ZuConnectionSocket(ZuServerConnection* connection, int readMode, int* error);

    ZuServerConnection* connection_;
    ZuMultiplexerLink* link_;
};

#endif

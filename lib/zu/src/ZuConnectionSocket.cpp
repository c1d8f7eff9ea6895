/*
 * Carries events between a stream socket and the two objects it serves, a server connection and a
 * multiplexer link. Resolve, connect, message and end-of-events callbacks go to the connection,
 * while a break goes to the link or the connection depending on how far the session had got. Both
 * pointers are cleared by Detach, after which the forwarding callbacks do nothing.
 */
#include "ZuConnectionSocket.h"

#include "TmySocketTask.h"
#include "ZuLink.h"
#include "ZuServerConnection.h"

ZuConnectionSocket::ZuConnectionSocket(ZuServerConnection* connection, int readMode, int* error)
    : TmyStreamSocket(0, error, KeepAlive | Sequence, readMode), connection_(connection), link_(nullptr) {}

ZuConnectionSocket* ZuConnectionSocket::Create(ZuServerConnection* connection, int readMode, int* error) {
    *error = 0;
    // The constructor reports through the error pointer, so the object exists even when it failed
    // and has to be deleted here.
    ZuConnectionSocket* socket = new ZuConnectionSocket(connection, readMode, error);
    if (*error) {
        delete socket;
        return nullptr;
    }
    if (TmySocketTask::Instance().Register(socket) != 0) {
        delete socket;
        *error = 2;
        return nullptr;
    }
    return socket;
}

void ZuConnectionSocket::Detach() {
    // The pointer is copied and cleared before the call, so a callback from SocketDetached that
    // reaches this socket again finds it already detached.
    ZuServerConnection* connection = connection_;
    connection_ = nullptr;
    link_ = nullptr;
    if (connection) connection->SocketDetached(this);
}

void ZuConnectionSocket::DetachAndClose() {
    if (!connection_ && !link_) return;
    Detach();
    Close();
}

void ZuConnectionSocket::SendFrame(std::uint32_t length1, const void* data1, std::uint32_t length2,
                                   const void* data2) {
    Send(length1, data1, length2, data2);
}

void ZuConnectionSocket::CloseFromLink() {
    link_ = nullptr;
    Detach();
    Close();
}

void ZuConnectionSocket::OnResolved(TmyList& addresses) {
    if (connection_) connection_->SocketResolved(addresses);
}

void ZuConnectionSocket::OnResolveFailed(int error) {
    if (connection_) connection_->SocketResolveFailed(error);
}

void ZuConnectionSocket::OnConnectFailed(int error) {
    // Detach clears connection_, so the local copy is what still reaches the connection
    // afterwards.
    ZuServerConnection* connection = connection_;
    Detach();
    if (connection) connection->SocketConnectFailed(error);
}

void ZuConnectionSocket::OnMessage(std::uint32_t length, const unsigned char* data) {
    if (connection_) connection_->SocketMessage(this, length, data);
}

void ZuConnectionSocket::OnBroken(int error) {
    ZuServerConnection* connection = connection_;
    ZuMultiplexerLink* link = link_;
    Detach();
    // A resumed connection that breaks before the server answered its
    // resume was the one attempt: it failed as a connect does.
    if (link && !(connection && connection->IsReconnecting())) {
        // The link takes the break alone; the return keeps the connection from also being told of
        // a failed connect.
        link->Broken(error);
        return;
    }
    // Broken before the greeting: the connect failed.
    if (connection) connection->SocketConnectFailed(error);
}

void ZuConnectionSocket::OnEventsDone() {
    if (connection_) connection_->SocketEventsDone(this);
}

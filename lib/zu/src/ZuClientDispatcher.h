#ifndef ZU_CLIENT_DISPATCHER_H
#define ZU_CLIENT_DISPATCHER_H

#include <cstdint>

#include "ZuLinkDispatcher.h"

class ZuClientPlace;
class ZuServerConnection;

// The one object through which every received message body reaches the
// object model: it parses the body in place, finds the client place the
// message is for and calls that place's event slot. It also owns the server
// links and starts the socket task.
class ZuClientDispatcher : public ZuLinkDispatcher {
public:
    enum { AlreadyExists = 101, WrongVersion = 202 };

    // Creates the dispatcher and starts the socket task with the window
    // class name; 101 when a dispatcher exists already.
    static int Create(std::uint32_t cacheSize, const char* className, int flag = 0);
    // Closes every link and deletes the dispatcher.
    static void Destroy();
    static ZuClientDispatcher* Current();

    // The most shared data records a link's cache keeps unused.
    std::uint32_t GetCacheSize() const { return cacheSize_; }

    bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) override;

    // The place whose local person has that id in the session, or null.
    static ZuClientPlace* FindPlaceForPerson(ZuSession& session, std::uint32_t id);

protected:
    explicit ZuClientDispatcher(std::uint32_t cacheSize) : cacheSize_(cacheSize) {}

private:
    std::uint32_t cacheSize_;
};

#endif

#ifndef PINGWELL_BL_PROT_H
#define PINGWELL_BL_PROT_H

// The buddy-list presence service's requests and replies: builds each
// request into one reused buffer and parses the replies, reporting through
// virtual operations; knows nothing of the tracker.
#include <cstdint>
#include <string>

#include "TmyNdr.h"

class CNameList;

enum {
    BLErrNoService = 602,
    BLErrParse = 801,
    BLErrNoAdapter = 802,
    // A name list longer than the wire's 16-bit count.
    BLErrTooManyNames = 803
};

class CBLProt {
public:
    CBLProt();
    virtual ~CBLProt();

    virtual void OnHello() {}
    virtual void OnStatus(unsigned online, const std::string& memberName, std::uint32_t memberId) {}
    virtual int Transmit(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length) {
        return 0;
    }
    virtual void OnError(const std::string& text) {}

    // Each returns 0 when sent, 602 before the service's hello, else the
    // transport's code.
    int SendList(std::uint32_t firstValue, int visible, CNameList& members, int wireMode, CNameList& exceptions);
    int SendAdd(const std::string& memberName);
    int SendRemove(const std::string& memberName);
    int SendVisibility(int wireMode, CNameList& exceptions);
    int SendVisible(int visible);

    // A reply of the service: 0, or 801 for a malformed or unknown one.
    int OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length);

    std::uint32_t GetChannel() const { return channel_; }
    const char* GetName() const { return "CBLProt"; }

private:
    int Begin();
    int Finish(std::uint8_t type);
    int TooManyNames();

    std::uint32_t channel_ = 0;
    TmyNdrOut out_;
};

#endif

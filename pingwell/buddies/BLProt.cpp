/*
 * Turns calls into request bodies and reply bodies into virtual calls. A request runs from Begin,
 * which rewinds out_, through the field writes to Finish, which passes it to Transmit under a
 * one-letter type; a failure in Begin or in writing a name list ends it unsent. Nothing goes out
 * until OnReceive has taken a nonzero channel from an 'h' reply.
 */
#include "BLProt.h"

#include "NameList.h"
#include "ZuObjectAddress.h"

CBLProt::CBLProt() {}
CBLProt::~CBLProt() {}

int CBLProt::Begin() {
    if (channel_ == 0) {
        OnError("ServiceID not set");
        return BLErrNoService;
    }
    // All requests share the buffer, so what one given up halfway left behind must not lead the
    // next.
    out_.ResetPosition();
    return 0;
}

int CBLProt::TooManyNames() {
    OnError("Too many names");
    return BLErrTooManyNames;
}

int CBLProt::Finish(std::uint8_t type) {
    int result = Transmit(channel_, type, out_.Data(), out_.Length());
    if (result != 0) OnError("Send failed");
    return result;
}

int CBLProt::SendList(std::uint32_t firstValue, int visible, CNameList& members, int wireMode,
                      CNameList& exceptions) {
    if (int e = Begin()) return e;
    out_.PutU32(firstValue);
    out_.PutU8(visible ? 1 : 0);
    if (!members.Write(out_)) return TooManyNames();
    out_.PutU8(std::uint8_t(wireMode));
    if (!exceptions.Write(out_)) return TooManyNames();
    return Finish('S');
}

int CBLProt::SendAdd(const std::string& memberName) {
    if (int e = Begin()) return e;
    out_.PutString(ZuNormalizeName(memberName));
    return Finish('A');
}

int CBLProt::SendRemove(const std::string& memberName) {
    if (int e = Begin()) return e;
    out_.PutString(ZuNormalizeName(memberName));
    return Finish('R');
}

int CBLProt::SendVisibility(int wireMode, CNameList& exceptions) {
    if (int e = Begin()) return e;
    out_.PutU8(std::uint8_t(wireMode));
    if (!exceptions.Write(out_)) return TooManyNames();
    return Finish('N');
}

int CBLProt::SendVisible(int visible) {
    if (int e = Begin()) return e;
    out_.PutU8(visible ? 1 : 0);
    return Finish('V');
}

int CBLProt::OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length) {
    // A null body counts as empty, whatever length says.
    TmyNdrIn in(body ? length : 0, body);
    switch (type) {
    case 'h':
        // Set before OnHello so that an override can send requests from inside it.
        channel_ = channel;
        OnHello();
        return 0;
    case 'o': {
        std::uint8_t online = 0;
        std::string name;
        std::uint32_t id = 0;
        // The id is read only for someone online; for an offline report it stays 0 and its absence
        // is no error.
        if (!in.GetU8(&online) || !in.GetString(&name) || (online != 0 && !in.GetU32(&id))) {
            OnError("Parse error");
            return BLErrParse;
        }
        OnStatus(online, name, id);
        return 0;
    }
    case 'u': {
        // Both lists are read before anyone's state changes, so a truncated
        // reply changes nothing.
        CNameList on, off;
        if (!on.ReadNamesWithKeys(in) || !off.ReadNames(in)) {
            OnError("Parse error");
            return BLErrParse;
        }
        // The key read with each name is passed on as the member id; the offline names carry none
        // and get 0.
        for (const CNameListNode* n = on.Head(); n; n = n->next) OnStatus(1, n->name, std::uint32_t(n->key));
        for (const CNameListNode* n = off.Head(); n; n = n->next) OnStatus(0, n->name, 0);
        return 0;
    }
    default:
        OnError("Unrecognized command code");
        return BLErrParse;
    }
}

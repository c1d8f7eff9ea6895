#ifndef ZU_DISPATCH_BODIES_H
#define ZU_DISPATCH_BODIES_H

#include <cstdint>

class ZuClientPlace;
class ZuMessageReader;
class ZuServerConnection;
class ZuSession;

// Parses the body of one received message for the client dispatcher and
// calls the event slot it is for. A body that fails to parse names the
// protocol error (module, code): module 1 for the bodies read before their
// slot, module 9 for those the handlers read themselves.
class ZuBodyParser {
public:
    ZuBodyParser(ZuSession& session, ZuMessageReader& in) : session_(session), in_(in) {}

    // False when the message is a protocol error.
    bool Run();
    void GetError(int* module, int* code) const {
        *module = module_;
        *code = code_;
    }

private:
    bool Fail(int module, int code) {
        module_ = module;
        code_ = code;
        return false;
    }
    // Reads the recipient: the place of that local person, or null when the
    // message is for nobody here. False when the id is unreadable, or 0
    // where it must not be.
    bool Recipient(ZuClientPlace** place, bool nonZero);
    ZuServerConnection* Connection() const;
    template <typename Slot>
    void EveryPlace(Slot slot);

    bool HelloReply();         // 0
    bool Whisper();            // 5
    bool WhisperRefused();     // 6
    bool Broadcast();          // 7
    bool OperationRefused();   // 8
    bool LocateResult();       // 10
    bool SignOnReply();        // 12
    bool BindingEnd();         // 14
    bool ServerNotice();       // 16
    bool OptionSet();          // 17
    bool OptionCleared();      // 18
    bool ObjectPicture();      // 19
    bool Message20();          // 20
    bool ObjectInfo();         // 21
    bool Message22();          // 22
    bool PlaceList();          // 24
    bool PlaceListPage();      // 25
    bool ServiceAdded();       // 26
    bool ServiceRemoved();     // 27
    bool MemberMessage();      // 28
    bool ServiceMessage();     // 29
    bool MemberRefused();      // 30
    bool Message31();          // 31
    bool TypeChanged();        // 32
    bool ServerText();         // 35

    ZuSession& session_;
    ZuMessageReader& in_;
    int module_ = 0;
    int code_ = 0;
};

#endif

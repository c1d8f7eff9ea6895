#ifndef ZU_BINDING_H
#define ZU_BINDING_H

#include <cstdint>

#include "TmyObject.h"

class ZuMessageReader;
class ZuObjectRequest;
class ZuPerson;
class ZuPlaceObject;
class ZuSession;

// The tie between a session and the local person of one place signed on
// through it: the session numbers its bindings, and every object request the
// person sends carries the number.
class ZuBinding : public TmyObject {
public:
    // Stores itself as the person's binding. The session keeps it in its
    // list (ZuSession::NewBinding).
    ZuBinding(ZuSession* session, std::uint16_t number, ZuPlaceObject* place, ZuPerson* person);
    ~ZuBinding() override;
    ZuBinding(const ZuBinding&) = delete;
    ZuBinding& operator=(const ZuBinding&) = delete;

    std::uint16_t GetNumber() const { return number_; }
    void SetNumber(std::uint16_t number) { number_ = number; }
    ZuSession* GetSession() const { return session_; }
    ZuPlaceObject* GetPlace() const { return place_; }
    ZuPerson* GetPerson() const { return person_; }

    // The session is established.
    bool IsConnected() const;
    // Writes the binding number into the request and sends it through the
    // session; returns 7 when the binding is no longer tied to a session.
    int Send(ZuObjectRequest& request);
    // Clears the binding and has the session delete it.
    void Detach();
    // Run by the session when it closes: clears the binding and the
    // person's tie to it, then tells the place.
    void Close(int reason, std::uint32_t value);
    // An object request arrived for this binding; false with the protocol
    // error's module and code when it is refused.
    bool HandleObjectRequest(ZuMessageReader& request, int* module, int* code);

private:
    void Clear();

    std::uint16_t number_;
    ZuSession* session_;
    ZuPlaceObject* place_;
    ZuPerson* person_;
};

#endif

/*
 * Runs one session's protocol: a received message is sorted by type and session state, then
 * handled here, passed to a binding or passed to the dispatcher. A message that cannot be accepted
 * is answered with an error report, and the session closes. Closing shuts the bindings and then
 * has the link delete the session, so a caller of Dispatch, Close or SendProtocolError must not
 * assume that the session still exists afterwards.
 */
#include "ZuSession.h"

#include "ZuBinding.h"
#include "ZuLink.h"
#include "ZuLinkDispatcher.h"
#include "ZuMessage.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"
#include "ZuPerson.h"

namespace {
// Types the session hands to the dispatcher once established.
bool IsDispatcherType(std::uint16_t type) {
    // Types 0, 3 and 15 are absent because Dispatch deals with them before it asks. Types such as
    // 9 and 33 count as unknown: on an established session they lead to error 7 unless the message
    // allows itself to be ignored.
    switch (type) {
    case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 13: case 14:
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 34: case 35:
        return true;
    default:
        return false;
    }
}

// Types a session that is not yet established drops without complaint.
bool IsDroppedBeforeEstablished(std::uint16_t type) { return type == 7 || type == 26 || type == 27; }
}  // namespace

ZuSession::ZuSession(ZuMultiplexerLink* link, std::uint32_t id, const std::string& name)
    : id_(id),
      state_(New),
      name_(name),
      nextBinding_(0),
      link_(link),
      greeting_(0),
      peerMajor_(0),
      peerMinor_(0) {}

ZuSession::~ZuSession() {
    // Bindings still here were never closed (the session is deleted with its
    // link): untie them from their persons quietly.
    bindings_.Clear();
    objects_.Clear();
    // Told last, so the dispatcher sees a session whose bindings and objects are already cleared.
    if (ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current()) dispatcher->OnSessionDestroyed(*this);
}

int ZuSession::Send(ZuMessage& message) {
    // Close sets the state before it closes the bindings, so whatever they try to send from there
    // is turned away with 7.
    if (state_ == Closed || !link_) return 7;
    message.SetTargetSession(id_);
    link_->Send(message);
    return 0;
}

void ZuSession::MarkEstablished() {
    // Set before the connection is told, so that its callback already finds the session
    // established and can send through it.
    state_ = Established;
    if (ZuLinkConnection* connection = link_ ? link_->GetConnection() : nullptr) connection->LinkEstablished();
}

void ZuSession::Close(int reason, std::uint32_t detail) {
    if (state_ == Closed) return;
    // Set first so that a nested Close, from a binding being closed below, returns at once instead
    // of running the loop twice.
    state_ = Closed;
    TmyListIter it;
    // Starts from the front each time, since closing a binding may change the list and leave an
    // iterator stale. The binding is taken out before its Close, so look-ups made meanwhile no
    // longer find it.
    for (bindings_.Begin(&it); it.Current(); bindings_.Begin(&it)) {
        ZuBinding* binding = static_cast<ZuBinding*>(bindings_.RemoveAt(&it));
        binding->Close(reason, detail);
        delete binding;
    }
    // The link deletes this session; nothing of it may be touched after.
    if (link_) link_->SessionClosed(this, reason);
}

ZuBinding* ZuSession::NewBinding(ZuPlaceObject* place, ZuPerson* person) {
    ZuBinding* binding = new ZuBinding(this, TakeBindingNumber(), place, person);
    bindings_.Append(binding);
    return binding;
}

ZuBinding* ZuSession::FindBinding(std::uint16_t number) const {
    TmyListIter it;
    for (bindings_.Begin(&it); it.Current(); it.Next()) {
        ZuBinding* binding = static_cast<ZuBinding*>(it.Current());
        if (binding->GetNumber() == number) return binding;
    }
    return nullptr;
}

ZuBinding* ZuSession::FindBindingByPerson(std::uint32_t personId) const {
    TmyListIter it;
    for (bindings_.Begin(&it); it.Current(); it.Next()) {
        ZuBinding* binding = static_cast<ZuBinding*>(it.Current());
        // A binding may have no person; such a one never matches.
        if (binding->GetPerson() && binding->GetPerson()->GetId() == personId) return binding;
    }
    return nullptr;
}

void ZuSession::DeleteBinding(ZuBinding* binding) { bindings_.Delete(binding); }

void ZuSession::Dispatch(ZuMessageReader& message, ZuLinkDispatcher* dispatcher) {
    std::uint16_t type = message.Type();
    // Errors are taken in any state, so the server can also refuse a session that is not yet
    // established.
    if (type == 3) {
        HandleError(message, dispatcher);
        return;
    }
    if (type == 0) {
        // A greeting normally comes once, to a new session. While the connection is reconnecting,
        // an established session is greeted again, and that is accepted too; at any other time a
        // second greeting is error 4.
        bool resumed = state_ == Established && link_ && link_->GetConnection() &&
                       link_->GetConnection()->IsReconnecting();
        if (state_ == New || resumed) {
            ToDispatcher(message, dispatcher);
        } else {
            SendProtocolError(ModuleLink, 4, message);
        }
        return;
    }
    if (state_ != Established) {
        // For example, type 7 is dropped here, while type 5 closes the session with error 5 unless
        // it is marked as ignorable.
        if (message.IgnoreIfNotUnderstood() || IsDroppedBeforeEstablished(type)) return;
        SendProtocolError(ModuleLink, 5, message);
        return;
    }
    if (type == 15) {
        HandleObjectRequest(message);
    } else if (IsDispatcherType(type)) {
        ToDispatcher(message, dispatcher);
    } else if (!message.IgnoreIfNotUnderstood()) {
        SendProtocolError(ModuleLink, 7, message);
    }
}

void ZuSession::ToDispatcher(ZuMessageReader& message, ZuLinkDispatcher* dispatcher) {
    if (!dispatcher) return;
    int module = 0;
    int code = 0;
    // The dispatcher names the module and code of its refusal, and these go into the report. The
    // session is closed by then, so nothing may follow this call.
    if (!dispatcher->HandleMessage(*this, message, &module, &code)) SendProtocolError(module, code, message);
}

void ZuSession::HandleObjectRequest(ZuMessageReader& message) {
    std::uint16_t number = 0;
    if (!message.GetU16(&number, 1)) {
        SendProtocolError(ModuleLink, 3, message);
        return;
    }
    ZuBinding* binding = FindBinding(number);
    // A number without a binding is dropped without an error, unlike a number that cannot be read:
    // the place may have been left while the request was on its way.
    if (!binding) return;
    int module = 0;
    int code = 0;
    if (!binding->HandleObjectRequest(message, &module, &code)) SendProtocolError(module, code, message);
}

void ZuSession::HandleError(ZuMessageReader& message, ZuLinkDispatcher* dispatcher) {
    std::uint16_t code = 0;
    if (!message.GetU16(&code, 1)) {
        SendProtocolError(ModuleLink, 1, message);
        return;
    }
    if (code == ProtocolErrorReason && dispatcher && dispatcher->WantsErrorDump()) {
        // The server's report of our own message: module, error, the message
        // and the offset.
        std::uint8_t module = 0;
        std::uint8_t error = 0;
        TmyOctets offending;
        std::uint32_t offset = 0;
        // A report that does not read whole is itself answered with error 2; one that does falls
        // through to the Close below.
        if (!message.GetU8(&module) || !message.GetU8(&error) || !offending.Read(message, 0) ||
            !message.GetU32(&offset, 1)) {
            SendProtocolError(ModuleLink, 2, message);
            return;
        }
    }
    // Closes with the server's own code and sends no answer, so two sides cannot trade errors
    // without end.
    Close(code);
}

void ZuSession::SendProtocolError(int module, int error, const ZuMessageReader& message) {
    ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
    if (dispatcher && dispatcher->WantsErrorDump()) {
        ZuErrorMessage report(ProtocolErrorReason);
        Send(report);
    } else {
        ZuErrorMessage report(std::uint8_t(module), std::uint8_t(error), message.Length(), message.Begin(),
                              message.Offset());
        Send(report);
    }
    // Has to follow the Send, which refuses everything once the session is closed.
    Close(ProtocolErrorReason);
}

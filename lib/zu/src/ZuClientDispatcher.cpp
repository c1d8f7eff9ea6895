/*
 * Sets up and tears down the current dispatcher, and runs a parser over each received message for
 * the session it came on.
 */
#include "ZuClientDispatcher.h"

#include "TmySocketTask.h"
#include "ZuBinding.h"
#include "ZuClnPlc.h"
#include "ZuDispatchBodies.h"
#include "ZuSession.h"

int ZuClientDispatcher::Create(std::uint32_t cacheSize, const char* className, int flag) {
    if (ZuLinkDispatcher::Current()) return AlreadyExists;
    // The pointer is not kept here: Destroy reaches the object through Current().
    new ZuClientDispatcher(cacheSize);
    TmySocketTask::Instance().Start(className);
    return 0;
}

void ZuClientDispatcher::Destroy() {
    ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
    if (!dispatcher) return;
    dispatcher->Shutdown();
    delete dispatcher;
}

ZuClientDispatcher* ZuClientDispatcher::Current() {
    return dynamic_cast<ZuClientDispatcher*>(ZuLinkDispatcher::Current());
}

ZuClientPlace* ZuClientDispatcher::FindPlaceForPerson(ZuSession& session, std::uint32_t id) {
    // A person still waiting for the sign-on reply has id 0, so 0 must not be looked up.
    if (id == 0) return nullptr;
    ZuBinding* binding = session.FindBindingByPerson(id);
    return binding ? dynamic_cast<ZuClientPlace*>(binding->GetPlace()) : nullptr;
}

bool ZuClientDispatcher::HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) {
    ZuBodyParser parser(session, message);
    bool ok = parser.Run();
    if (!ok) parser.GetError(module, code);
    return ok;
}

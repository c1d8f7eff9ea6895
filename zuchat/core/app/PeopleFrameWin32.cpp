/*
 * Owns the gesture gallery popup and turns the people list's calls into trace lines. The gallery
 * is made on demand, kept in m_gestureGallery and handed out again until the destructor removes
 * it. The list calls keep no rows here, so no order among them is needed.
 */
#include "PeopleFrame.h"

#include "GestureGallery.h"
#include "ZuChatApp.h"
#include "ZuObject.h"
#include "ZuObjectRecord.h"

IMPLEMENT_DYNCREATE(CPplManager, CPlaceholderPane)

namespace {

// A null object is traced as id 0 without a name.
void TraceObject(const char* operation, const ZuObject* object) {
    ZuUiTrace("people %s %u %s", operation, object ? (unsigned)object->GetId() : 0u,
              object ? object->GetBodyName().c_str() : "");
}

}  // namespace

CPplManager::~CPplManager() {
    if (m_gestureGallery) {
        // The window goes first, while its C++ object is still whole.
        if (m_gestureGallery->m_hWnd) m_gestureGallery->DestroyWindow();
        delete m_gestureGallery;
    }
}

CGestureGallery* CPplManager::GetGestureGallery() {
    if (!m_gestureGallery) {
        CGestureGallery* gallery = new CGestureGallery;
        // The member is set only after Create succeeds, so a failure leaves it null and the next
        // call tries again.
        if (!gallery->Create()) {
            delete gallery;
            return nullptr;
        }
        gallery->SetFolder(GetZuChatApp()->GetSettings().m_gestureDirectory.c_str(), 1);
        m_gestureGallery = gallery;
    }
    return m_gestureGallery;
}

void CPplManager::ResetList(int refill) { ZuUiTrace("people ResetList %d", refill); }

void CPplManager::RedrawList() { ZuUiTrace("people RedrawList"); }

void CPplManager::RedrawMyRow() { ZuUiTrace("people RedrawMyRow"); }

void CPplManager::OnObjectEntered(ZuObject* object) { TraceObject("OnObjectEntered", object); }

void CPplManager::OnObjectMoved(ZuObject* object) { TraceObject("OnObjectMoved", object); }

void CPplManager::OnObjectLeft(ZuObject* object) { TraceObject("OnObjectLeft", object); }

void CPplManager::OnJoinedGroup(ZuObject* person) { TraceObject("OnJoinedGroup", person); }

bool CPplManager::IsAllowedSpeaker(std::uint32_t memberId) const {
    ZuUiTrace("people IsAllowedSpeaker %u", (unsigned)memberId);
    return false;
}

void CPplManager::OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& group) {
    ZuUiTrace("people OnGroupMembersQueried %u %u", (unsigned)status, (unsigned)group.GetId());
}

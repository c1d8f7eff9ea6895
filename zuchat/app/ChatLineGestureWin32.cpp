#include "ChatLineGesture.h"

#include <utility>

#include "ChatWnd.h"
#include "GestureGallery.h"
#include "PplManager.h"
#include "TypedData.h"
#include "ZuChatApp.h"

namespace {

// The people frame owns the one gesture gallery of the run; without it the
// line shows without a gesture.
CGestureGallery* FindGallery() {
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* chat = app ? app->GetChatWnd() : nullptr;
    if (!chat || !chat->m_hWnd) return nullptr;
    CPplManager* people = DYNAMIC_DOWNCAST(CPplManager, chat->GetPeopleFrame());
    return people ? people->GetGestureGallery() : nullptr;
}

}  // namespace

bool CChatLineGesture::Load(const TmyOctets& data) {
    m_gesture.reset();
    m_captionSuffix.clear();

    // GetText checks the kind, the sub-kind and the length byte against the
    // payload before it reads a byte of the name.
    CTypedData typed;
    typed.Borrow(data.Length(), data.Data());
    std::string name;
    if (typed.GetKind() != CTypedData::KindText || !typed.GetText(&name)) return false;

    CGestureGallery* gallery = FindGallery();
    CString file;
    if (!gallery || !gallery->FindFileByName(name.c_str(), file)) return false;
    // The gallery lists only the gestures folder, but the name came from
    // another member: nothing found by it may reach outside that folder.
    if (!ZuIsPlainGestureFileName((LPCSTR)file)) return false;

    const CClientSettings& settings = GetZuChatApp()->GetSettings();
    const int blocks = CGesture::kBlockAnimation | (settings.m_gestureSounds ? CGesture::kBlockSound : 0);
    std::unique_ptr<CGesture> gesture(new CGesture);
    if (!gesture->Load(settings.m_gestureDirectory.c_str(), (LPCSTR)file, blocks)) return false;
    m_captionSuffix = gesture->GetCaptionSuffix();
    m_gesture = std::move(gesture);
    return true;
}

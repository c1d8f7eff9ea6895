#ifndef ZUCHAT_APP_SHORTCUTS_H
#define ZUCHAT_APP_SHORTCUTS_H

// Short ways from the place's code to the application's objects and to the
// resource library's texts, shared by the files of the place, its people,
// its groups and the main window's panes.
#include "Afx.h"
#include "ChatWnd.h"
#include "PplManager.h"
#include "ResourceText.h"
#include "StateIndicator.h"
#include "ZuChatApp.h"

class CPlace;

// The connection state indicator, when it exists.
inline void SetState(int state) {
    if (CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator()) indicator->SetState(state);
}

inline CPlace* Place() { return GetZuChatApp()->GetClientPlace(); }

// The people frame, while the main window has its panes.
inline CPplManager* PeopleFrame() {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    return main && main->m_hWnd ? DYNAMIC_DOWNCAST(CPplManager, main->GetPeopleFrame()) : nullptr;
}

#endif

// The people page's Person menu (menu 253 of the resource library) as the
// page prepares it, for a table of local user, place, target, community
// and conferencing link.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "PeoplePageMenu.h"

namespace {

enum { Member = 0x100 | 0x80, Host273 = 273 | 0x80, Staff274 = 274 | 0x80, Senior272 = 272 | 0x80 };

// "-" absent, "g" greyed, "c" checked, "e" enabled (unchecked).
std::string State(CMenu* popup, UINT id) {
    UINT state = popup->GetMenuState(id, MF_BYCOMMAND);
    if (state == (UINT)-1) return "-";
    if (state & MF_GRAYED) return "g";
    return (state & MF_CHECKED) ? "c" : "e";
}

struct Case {
    const char* what;
    std::uint32_t local, target;
    bool auditorium, onStage, ignored, allowed, sendingFiles;
    int community;     // the target's community: the menu is the same
    bool linkUp;       // the conferencing link: Call stays grey anyway
    std::string expect;  // Warn Gag Ban EjectCommunity Invite SpeakLoud | Ignore Call SendFile Pingwell
};

TEST(PersonMenu, ItemsForEveryKindOfUserPlaceAndTarget) {
    HMODULE library = ::LoadLibraryA("..\\..\\zures\\zures.dll");
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    const Case cases[] = {
        {"member, page place", Member, 0x100, false, false, false, false, true, 2, false, "------|egge"},
        {"member, ignored target, no file sending", Member, 0x100, false, false, true, false, false, 2, true,
         "------|cg-e"},
        {"host 273: no eject from community", Host273, 0x100, false, false, false, false, true, 2, false,
         "eee---|egge"},
        {"host 273 in an auditorium, off stage", Host273, 0x100, true, false, false, false, true, 1, false,
         "eee-e-|egge"},
        {"host 273 on the stage, allowed speaker", Host273, 0x100, true, true, false, true, true, 2, true,
         "eee-ec|egge"},
        {"staff 274 in an auditorium, target a host", Staff274, 273, true, true, false, false, true, 2, false,
         "eeee--|egge"},
        {"staff 274 on the stage", Staff274, 0x100, true, true, false, false, true, 1, false, "eeeeee|egge"},
        {"moderator 272 in an auditorium", Senior272, 0x100, true, true, false, false, true, 2, false,
         "eeee--|egge"},
    };
    for (const Case& c : cases) {
        CPersonMenuFacts facts;
        facts.localType = c.local;
        facts.targetType = c.target;
        facts.auditorium = c.auditorium;
        facts.localInChatRoom = c.onStage;
        facts.ignored = c.ignored;
        facts.allowedSpeaker = c.allowed;
        facts.sendingFiles = c.sendingFiles;
        CMenu menu;
        CMenu* popup = LoadPersonMenu(menu, facts);
        ASSERT_NE(popup, nullptr) << c.what;
        std::string got;
        for (UINT id : {ID_PERSON_WARN, ID_PERSON_GAG, ID_PERSON_BAN, ID_PERSON_EJECT_FROM_COMMUNITY,
                        ID_PERSON_INVITE_TO_STAGE, ID_PERSON_SPEAK_LOUD})
            got += State(popup, id) == "-" ? "-" : State(popup, id);
        got += "|";
        for (UINT id : {ID_PERSON_IGNORE, ID_PERSON_CALL, ID_PERSON_SEND_FILE, ID_PERSON_ADD_TO_PINGWELL})
            got += State(popup, id);
        EXPECT_EQ(got, c.expect) << c.what;
        // Alert, Retrieve Picture and Eject from My Tour are always grey.
        for (UINT id : {ID_PERSON_ALERT, ID_PERSON_RETRIEVE_PICTURE, ID_PERSON_EJECT_FROM_TOUR})
            EXPECT_EQ(State(popup, id), "g") << c.what;
    }
}

}  // namespace

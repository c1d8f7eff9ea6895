#ifndef ZUCHAT_TESTS_ROOM_TESTER_PLACE_H
#define ZUCHAT_TESTS_ROOM_TESTER_PLACE_H

// The local user "Tester" and a place (id 10) around them, as the room's
// window tests stand them. Like the program's place, they live for the
// rest of the test's run.
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ZuAttributeSet.h"

struct TesterPlace {
    CClientMyself* myself;
    CPlace* place;
};

// Signed on, the user has id 100 and the place's open area and outside
// have ids 11 and 12; the user stands in no area yet. Never signed on, the
// user has no id and every send is answered "not signed on".
inline TesterPlace NewTesterPlace(bool signedOn) {
    ZuPersonAttributeSet* body = new ZuPersonAttributeSet;
    body->SetName("Tester");
    CClientMyself* myself = new CClientMyself(body);
    CPlace* place = new CPlace(myself, new CClientGroup, new ZuGroup);
    place->SetId(10);
    if (signedOn) {
        place->GetOpenArea()->SetId(11);
        place->GetOutsideArea()->SetId(12);
        myself->SetId(100);
    }
    return {myself, place};
}

#endif

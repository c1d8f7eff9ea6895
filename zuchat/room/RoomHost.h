#ifndef ZUCHAT_ROOM_HOST_H
#define ZUCHAT_ROOM_HOST_H

// What the auditorium's dialogs, the interaction links, the seat rows and
// the Broadcast dialog ask of the program: the client place as the host of
// interaction links and of the event's transcript, the local user's seat,
// the idle count, the seat-row setting, and where a broadcast is sent and
// previewed. The program installs its host for the
// whole run.
#include <cstdint>
#include <string>

#include "Afx.h"

class CBannerPanel;
class CEventInteractionHost;
class CRoomPlace;
class TmyOctets;
class ZuBroadcast;
class ZuClientPlace;
class ZuObject;
class ZuObjectRecord;

class CRoomHost {
public:
    // The current client place as the host of interaction links (one
    // without a place sends nothing).
    virtual CEventInteractionHost& PlaceInteractions() = 0;
    // Asks the place's transcript service for the event's last lines.
    virtual void RequestEventTranscript() = 0;
    // The local user (null before start-up made him) and his leaving the
    // group he is in.
    virtual ZuObject* GetMyselfObject() = 0;
    virtual void LeaveMyGroup() = 0;
    // The user acted: the idle question waits again.
    virtual void ResetIdleCount() = 0;
    // The user chose to see his own seat row beside the place.
    virtual bool ShowsMyRow() = 0;

    // -- the seat map -----------------------------------------------------
    // The library's side of the client place while it is an auditorium
    // (null otherwise).
    virtual ZuClientPlace* GetAuditoriumPlace() = 0;
    // A person's name as the people list shows it.
    virtual std::string GetRecordDisplayName(const ZuObjectRecord& record) = 0;
    // A seat request may go out: the state indicator, where there is one,
    // showed the user connected (1 or 2) and now shows him waiting.
    virtual bool BeginSeatRequest() = 0;
    // The people frame's menu for a seat's occupant at a screen point.
    virtual void ShowPersonMenu(const ZuObjectRecord& person, bool fromRecord, int x, int y) = 0;
    // The shared palette changed: every window of the program redraws.
    virtual void RedrawAllWindows() = 0;

    // -- broadcasts -------------------------------------------------------
    // Sent through a place (the room's, as its services name it): the
    // request's result.
    virtual int SendBroadcast(CRoomPlace* place, const ZuBroadcast& record, const bool* flag) = 0;
    // What's Hot leaves its preview of the user's own broadcast.
    virtual void EndBroadcastPreview() = 0;
    // The user's broadcast shown as it would arrive, nothing sent: as a
    // promo over the place, and in the What's Hot tab (which turns to its
    // preview; an empty text shows nothing there).
    virtual void PreviewPromo(const std::string& pictureFile, const ZuBroadcast& record) = 0;
    virtual void PreviewInTab(const std::string& pictureUrl, const TmyOctets& picture, const std::string& textUrl,
                              const std::string& text, unsigned seconds) = 0;
    // The people frame's banner, while there is one.
    virtual CBannerPanel* GetBannerPanel() = 0;
    // The picture gallery over parent on the folder of the last pick (kept
    // for the run, not in the settings file); false when nothing was chosen.
    virtual bool ChooseBroadcastPicture(CWnd* parent, std::string* path) = 0;

protected:
    ~CRoomHost() = default;
};

void ZuSetRoomHost(CRoomHost* host);
CRoomHost* ZuRoomHost();

#endif

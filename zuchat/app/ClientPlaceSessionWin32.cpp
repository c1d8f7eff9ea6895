// The end of a session: the connection is lost, or a new sign-on (another
// member, another community) replaces it.
#include "ClientPlace.h"

#include "InviteeSelectionDlg.h"
#include "LocateDlg.h"
#include "PlaceDialogs.h"

void CPlace::EndSession() {
    // The event's windows, its interaction windows and stage invitations.
    CloseEventWindows();
    // Room is Full offers a room like the one the last session was refused.
    if (m_placeDialog && m_placeDialog->IsRoomFull()) m_placeDialog->Close();
    // Searches asked on the connection: their numbers start over on the
    // next one, where an answer to another request would be taken as theirs.
    CInviteeSelectionDlg::CloseOpen();
    CLocateDlg::CloseOpen();
}

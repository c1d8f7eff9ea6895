#ifndef ZUCHAT_PEOPLE_FRAME_H
#define ZUCHAT_PEOPLE_FRAME_H

// Stand-in for the people frame (the right pane of the main window): shows
// its name, keeps whether the room command buttons sit in it, owns the one
// gesture gallery popup, and records the people list's requests through
// ZuUiTrace ("people Operation args").
#include <cstdint>

#include "Placeholders.h"
#include "UiTrace.h"

class CGestureGallery;
class ZuObject;
class ZuObjectRecord;

class CPplManager : public CPlaceholderPane {
    DECLARE_DYNCREATE(CPplManager)
public:
    ~CPplManager() override;

    // The room command buttons move here in the auditorium and in mode 3.
    void ShowButtonRow(BOOL show) { m_buttonRowShown = show; }
    BOOL IsButtonRowShown() const { return m_buttonRowShown; }

    // The gesture gallery of the whole run, made on first use with the
    // settings' gestures folder; null when its window cannot be made.
    CGestureGallery* GetGestureGallery();

    // -- the people list ----------------------------------------------------
    // Empties the list and, with refill set, fills it from the place.
    void ResetList(int refill);
    void RedrawList();
    void RedrawMyRow();
    void OnObjectEntered(ZuObject* object);
    void OnObjectMoved(ZuObject* object);
    void OnObjectLeft(ZuObject* object);
    void OnJoinedGroup(ZuObject* person);
    // True when the member may speak to the auditorium.
    bool IsAllowedSpeaker(std::uint32_t memberId) const;
    void OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& group);

protected:
    BOOL m_buttonRowShown = FALSE;
    CGestureGallery* m_gestureGallery = nullptr;
    LPCSTR Caption() const override { return "People"; }
    COLORREF Background() const override { return RGB(0xee, 0xee, 0xdd); }
};

#endif

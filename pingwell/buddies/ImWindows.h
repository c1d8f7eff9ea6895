#ifndef PINGWELL_IM_WINDOWS_H
#define PINGWELL_IM_WINDOWS_H

// What the instant-message manager asks of the windows it opens (the
// conversation windows, the Send Message dialogs), of the conference
// manager and of the main frame. The windows themselves live elsewhere.
#include <cstdint>
#include <string>
#include <vector>

class CImManager;

struct ImRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One line of a conversation kept while it becomes a conference.
struct ImSavedLine {
    std::string speaker;
    std::string text;
    int attribute = 0;
};

class IImWindowBase {
public:
    virtual ~IImWindowBase() {}
    // The manager lets go of the window. A window on the screen is freed
    // once no handler of it runs (it may be the one asking).
    virtual void Dispose() { delete this; }
    virtual void Close() = 0;
    virtual void Activate() = 0;
    virtual void SetKeepOnTop(int onTop) = 0;
    // The top-left corner; 0 when it cannot be read.
    virtual int GetPosition(int* x, int* y) = 0;
    virtual void MoveTo(int x, int y) = 0;
};

class IMessageWindow : public IImWindowBase {
public:
    virtual void SetPromoClient(void* promo) = 0;
    virtual int Create(std::uint32_t memberId, const std::string& name, CImManager* manager,
                       void* conferenceManager, void* parent) = 0;
    virtual void AddLine(const std::string& speaker, const std::string& text, int own) = 0;
    virtual int GetRect(ImRect* rect) = 0;
    virtual void SaveLines(std::vector<ImSavedLine>* lines) = 0;
};

class ISendDialog : public IImWindowBase {
public:
    virtual int Create(std::uint32_t memberId, const std::string& displayName, const std::string& memberName,
                       CImManager* manager, void* parent) = 0;
    // The answer to an availability query: the member id, or 0.
    virtual void SetAvailability(std::uint32_t memberId) = 0;
};

class IConferenceRoomWindow {
public:
    virtual ~IConferenceRoomWindow() {}
    // The manager lets go of the window, as IImWindowBase::Dispose.
    virtual void Dispose() { delete this; }
    virtual void AddLine(const std::string& speaker, const std::string& text, int attribute) = 0;
    // A line carried over from a conversation that became this room: shown
    // under its speaker in its colour (the attribute), with no alert, since
    // the user saw it in the conversation already.
    virtual void ReplayLine(const std::string& speaker, const std::string& text, int attribute) = 0;
};

class IConferenceManager {
public:
    virtual ~IConferenceManager() {}
    virtual void JoinByName(const std::string& room, std::uint32_t requestId) = 0;
    virtual void ShowInvitation(const std::string& room, const std::string& message, std::uint32_t memberId,
                                const std::string& memberName, std::uint32_t roomId) = 0;
};

struct ImSearchRecord {
    std::uint32_t count = 0, index = 0, requestValue = 0, memberId = 0;
    std::string name, fullName, email, room;
    std::uint16_t type = 0;
    std::uint8_t community = 0;
};

class IImFrame {
public:
    virtual ~IImFrame() {}
    // The member the frame looks up itself ("" when none).
    virtual std::string GetPendingLookup() = 0;
    // The search answer for that member, as the server sent it.
    virtual void ShowMemberInfo(const ImSearchRecord& record) = 0;
    virtual void MemberNotOnline() = 0;
    virtual void SetActiveMode() = 0;
    virtual void ShowNotice(const std::string& text) = 0;
    virtual void PostAdvert(const char* address) = 0;
};

#endif

#ifndef PINGWELL_BUDDY_STAND_INS_H
#define PINGWELL_BUDDY_STAND_INS_H

// The windows of the instant messages that are not built yet: the
// conversation windows, the Send Message
// dialog and the small dialogs they open. Each
// records its requests to the UI log (PwUiTrace) and answers as the user
// most often would.
#include <string>

#include "ImWindows.h"

class CMessageWindowStandIn : public IMessageWindow {
public:
    void Close() override;
    void Activate() override;
    void SetKeepOnTop(int) override {}
    int GetPosition(int* x, int* y) override;
    void MoveTo(int x, int y) override;
    void SetPromoClient(void*) override {}
    int Create(std::uint32_t memberId, const std::string& name, CImManager* manager, void* conferenceManager,
               void* parent) override;
    void AddLine(const std::string& speaker, const std::string& text, int own) override;
    int GetRect(ImRect* rect) override;
    void SaveLines(std::vector<ImSavedLine>* lines) override;

private:
    std::uint32_t memberId_ = 0;
    std::string name_;
    int x_ = 0, y_ = 0;
    std::vector<ImSavedLine> lines_;
};

class CSendDialogStandIn : public ISendDialog {
public:
    void Close() override;
    void Activate() override;
    void SetKeepOnTop(int) override {}
    int GetPosition(int*, int*) override { return 0; }
    void MoveTo(int, int) override {}
    int Create(std::uint32_t memberId, const std::string& displayName, const std::string& memberName,
               CImManager* manager, void* parent) override;
    void SetAvailability(std::uint32_t memberId) override;

private:
    std::uint32_t memberId_ = 0;
};

// The small dialogs: the answer of each is fixed and recorded.
int ImportListStandIn();  // 1 Load
int EditAwayMessageStandIn(std::string* text, int* showAwayMessage);  // 0 Cancel
int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage);  // 0 Cancel

#endif

#include "ListStoreClient.h"

#include <memory>

#include "BuddyList.h"
#include "ListStoreTimer.h"
#include "ProtocolAdapter.h"
#include "Settings.h"
#include "TextFile.h"

namespace {
CListStoreClient* g_store = nullptr;
}

CListStoreClient::CListStoreClient() { g_store = this; }

CListStoreClient::~CListStoreClient() {
    DropWaitingAsk();
    if (g_store == this) g_store = nullptr;
}

CListStoreClient* CListStoreClient::Current() { return g_store; }

void CListStoreClient::Bind(CBuddyList* owner, CProtocolAdapter* adapter) {
    owner_ = owner;
    adapter_ = adapter;
}

void CListStoreClient::Connect(int available) {
    // An ask of the service that went is not answered on another one.
    DropWaitingAsk();
    enabled_ = available;
    channel_ = 0;
    if (!available || !adapter_) return;
    std::uint32_t channel = 0, value = 0;
    std::uint16_t type = PwServiceListStorage;
    if (adapter_->Request(&channel, &type, &value) != 0 || channel == 0) {
        enabled_ = 0;
        return;
    }
    channel_ = channel;
    if (owner_ && owner_->GetSettings() && owner_->GetSettings()->GetListChanged()) NotifyChanged();
}

int CListStoreClient::NotifyChanged() {
    CSettings* settings = owner_ ? owner_->GetSettings() : nullptr;
    if (!owner_ || !owner_->IsReady() || !enabled_) {
        if (settings && !settings->GetLastName().empty()) settings->SetListChanged(1);
        return 0;
    }
    int result = Transmit(ListStoreChanged, std::string(), 0);
    // A notice the transport refused is announced again at the next chance.
    if (settings) settings->SetListChanged(result == 0 ? 0 : 1);
    return result;
}

int CListStoreClient::Transmit(std::uint16_t type, const std::string& text, std::uint32_t extra) {
    if (!enabled_ || channel_ == 0 || !adapter_) return 1;
    return adapter_->Send(channel_, type, text, nullptr, 0, extra);
}

int CListStoreClient::OnReceive(std::uint32_t, std::uint8_t type, const std::string& text, std::uint32_t extra) {
    if (type == ListStoreAsk) {
        Ask(extra);
        return 0;
    }
    if (type == ListStorePush) {
        Download(text);
        return 0;
    }
    return 1;
}

void CListStoreClient::Ask(std::uint32_t extra) {
    if (!askWaiting_ && (!answered_ || ListStoreNow() - answeredAt_ >= std::uint32_t(ListStoreUploadPaceMs))) {
        AnswerAsk(extra);
        return;
    }
    // Within the pace: this ask and every other until it ends are one,
    // answered with the latest extra value.
    waitingExtra_ = extra;
    if (askWaiting_) return;
    const std::uint32_t since = ListStoreNow() - answeredAt_;
    timer_ = ListStoreSetTimer(since >= std::uint32_t(ListStoreUploadPaceMs) ? 1u : ListStoreUploadPaceMs - since);
    // Without a timer nothing would answer it later: it goes now.
    if (!timer_) {
        AnswerAsk(extra);
        return;
    }
    askWaiting_ = true;
}

void CListStoreClient::AnswerAsk(std::uint32_t extra) {
    answered_ = true;
    answeredAt_ = ListStoreNow();
    Upload(extra);
}

void CListStoreClient::OnPaceEnd(std::uintptr_t timer) {
    if (timer != timer_) return;
    timer_ = 0;
    if (!askWaiting_) return;
    askWaiting_ = false;
    AnswerAsk(waitingExtra_);
}

void CListStoreClient::DropWaitingAsk() {
    ListStoreKillTimer(timer_);
    timer_ = 0;
    askWaiting_ = false;
}

int CListStoreClient::Upload(std::uint32_t extra) {
    if (!owner_) return 0;
    std::unique_ptr<CTextFile> file(owner_->CreateTextFile());
    // The file of the member signed on, or nothing: another member's list
    // never goes up as his.
    const std::string path = owner_->ListFileFor(owner_->GetSignOnAccount());
    if (path.empty() || !file || !file->Open(path, "r+t")) return 0;
    std::string text, line;
    // Past the limit the text is not sent anyway: reading stops there.
    while (text.size() <= ListStoreMaxText && file->ReadLine(&line)) text += line + "\n";
    if (!file->Close()) return 0;
    if (text.size() > ListStoreMaxText) {
        // Too long for one message: the server keeps its copy and hears of
        // the change again later.
        if (owner_->GetSettings()) owner_->GetSettings()->SetListChanged(1);
        return 0;
    }
    Transmit(ListStoreUpload, text, extra);
    return 1;
}

int CListStoreClient::Download(const std::string& text) {
    if (!owner_) return -2;
    // The server's copy replaces nothing unless it reads as a list.
    if (text.empty() || owner_->CheckText(text) != BuddyFileOk) return 0;
    std::unique_ptr<CTextFile> file(owner_->CreateTextFile());
    if (!file) return -2;
    // The bytes that were checked are the bytes read back: written as text,
    // each line feed would gain a carriage return, and a pushed CR LF or
    // LF CR would read as an extra empty line the check never saw.
    const std::string path = owner_->ListFileFor(owner_->GetSignOnAccount());
    if (path.empty() || !file->Open(path, "w+b")) return 0;
    int written = file->WriteString(text);
    int closed = file->Close();
    if (!written || !closed) return 0;
    file.reset();
    owner_->Load(1, 0);
    return 1;
}

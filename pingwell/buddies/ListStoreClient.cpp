#include "ListStoreClient.h"

#include <memory>

#include "BuddyList.h"
#include "ProtocolAdapter.h"
#include "Settings.h"
#include "TextFile.h"

namespace {
CListStoreClient* g_store = nullptr;
}

CListStoreClient::CListStoreClient() { g_store = this; }

CListStoreClient::~CListStoreClient() {
    if (g_store == this) g_store = nullptr;
}

CListStoreClient* CListStoreClient::Current() { return g_store; }

void CListStoreClient::Bind(CBuddyList* owner, CProtocolAdapter* adapter) {
    owner_ = owner;
    adapter_ = adapter;
}

void CListStoreClient::Connect(int available) {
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
        Upload(extra);
        return 0;
    }
    if (type == ListStorePush) {
        Download(text);
        return 0;
    }
    return 1;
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

#include "ZuMsgWindow.h"

#include "TmyDebug.h"

bool ZuMsgWindow::SetToken(std::uint32_t token) {
    if (token == 0 || token_ != 0) return false;
    token_ = token;
    // What the server has not confirmed yet is kept for a resume. A server
    // confirms every 1,000th message it receives, so a window holds about a
    // thousand messages in real use; 50 times that, or 16 MiB, is only met
    // by a server that takes messages and never confirms them.
    maxMessages_ = static_cast<std::uint32_t>(ReadDebugSetting("ZU_MAX_KEPT_MESSAGES", 50000));
    maxBytes_ = static_cast<std::uint64_t>(ReadDebugSetting("ZU_MAX_KEPT_KB", 16384)) * 1024u;
    return true;
}

void ZuMsgWindow::Keep(std::uint32_t prefixLength, const void* prefix, std::uint32_t length, const void* data) {
    pending_.Append(new ZuSentMessage(prefixLength, prefix, length, data));
    pendingBytes_ += std::uint64_t(prefixLength) + length;
}

int ZuMsgWindow::acknowledged(std::uint32_t count) {
    CDebugChannel trace("ZU_DEBUG_ACK", "ZU_ACK");
    trace.Print("ZuMsgWindow::acknowledged: (%lu,%lu,%lu)\n", static_cast<unsigned long>(acknowledged_),
                static_cast<unsigned long>(count), static_cast<unsigned long>(pending_.Count()));
    while (acknowledged_ != count) {
        TmyListIter first;
        pending_.Begin(&first);
        if (!first.Current()) return 0;
        const ZuSentMessage* sent = static_cast<const ZuSentMessage*>(first.Current());
        pendingBytes_ -= std::uint64_t(sent->GetPrefix().Length()) + sent->GetMessage().Length();
        pending_.DeleteAt(&first);
        ++acknowledged_;
    }
    trace.Print("ZuMsgWindow::acknowledged: %lu\n", static_cast<unsigned long>(acknowledged_));
    return 1;
}

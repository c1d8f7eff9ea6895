#include "ZuMsgWindow.h"

#include "TmyDebug.h"

bool ZuMsgWindow::SetToken(std::uint32_t token) {
    if (token == 0 || token_ != 0) return false;
    token_ = token;
    return true;
}

void ZuMsgWindow::Keep(std::uint32_t prefixLength, const void* prefix, std::uint32_t length, const void* data) {
    pending_.Append(new ZuSentMessage(prefixLength, prefix, length, data));
}

int ZuMsgWindow::acknowledged(std::uint32_t count) {
    CDebugChannel trace("ZU_DEBUG_ACK", "ZU_ACK");
    trace.Print("ZuMsgWindow::acknowledged: (%lu,%lu,%lu)\n", static_cast<unsigned long>(acknowledged_),
                static_cast<unsigned long>(count), static_cast<unsigned long>(pending_.Count()));
    while (acknowledged_ != count) {
        TmyListIter first;
        pending_.Begin(&first);
        if (!first.Current()) return 0;
        pending_.DeleteAt(&first);
        ++acknowledged_;
    }
    trace.Print("ZuMsgWindow::acknowledged: %lu\n", static_cast<unsigned long>(acknowledged_));
    return 1;
}

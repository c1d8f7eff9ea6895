/*
 * Prepares a room for the chat client along two routes. A running client gets GotoRoomText under
 * GotoRoomCode, and the caller checks IsRoomToHandOn first; a new one gets StartArguments, which
 * makes both checks itself and gives an empty text when either fails.
 */
#include "ChatClientLink.h"

#include <cstdio>

#include "TmyRelayChooser.h"
#include "TmyCommandLine.h"
#include "TmyShellAddress.h"

namespace {

const unsigned kCopyGotoRoom = 1553;

bool KeptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == ':' || c == '/';
}

}  // namespace

std::string GotoRoomText(int rep, const std::string& room) {
    std::string text = "zu:///?rep=" + std::to_string(rep) + "&place=";
    for (unsigned char c : room) {
        if (KeptAsIs(c)) {
            text += char(c);
        } else {
            char escape[4];
            // A blank (0x20) becomes "%20"; the four bytes hold the percent sign, two digits and
            // the terminator.
            std::snprintf(escape, sizeof escape, "%%%02X", unsigned(c));
            text += escape;
        }
    }
    return text;
}

bool IsRoomToHandOn(const std::string& room) { return TmyIsWebAddress(room); }

bool IsSafeStartPlace(const std::string& room) {
    if (room.empty()) return false;
    for (unsigned char c : room)
        if (c < 0x20 || c == 0x7f || c == ' ' || c == '"' || c == '\'' || c == '&' || c == '=' || c == '#')
            return false;
    return true;
}

std::string StartArguments(const std::string& room) {
    // The address check alone would let "&" or "=" through, which could add a parameter.
    if (!IsRoomToHandOn(room) || !IsSafeStartPlace(room)) return std::string();
    return TmyQuoteArgument("place=" + room) + " " + TmyChosenByArgument(kTmyChooserOffered);
}

unsigned long GotoRoomCode() { return TmyRelayCode(kCopyGotoRoom, kTmyChooserOffered); }

std::string WithoutQuotes(const std::string& path) {
    std::string out;
    for (char c : path)
        if (c != '"') out += c;
    return out;
}

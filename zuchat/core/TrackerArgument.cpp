#include "TrackerArgument.h"

#include "ReconnectPassword.h"
#include "TmyCommandLine.h"
#include "ZuObject.h"

std::string BuildTrackerArgument(const std::string& host, const std::string& nickname, const std::string& password,
                                 std::uint32_t personType) {
    std::uint32_t subtype = ZuObject::TypeMask100(ClearOwnBit(personType));
    const bool asHost = (subtype == 273 || subtype == 274) && password.size() <= kTrackerHostPasswordLimit;
    std::size_t from = 0;
    if (asHost) {
        const std::size_t dash = nickname.find('-');
        if (dash != std::string::npos) from = dash + 1;
    }
    if (host.find_first_of(":;") != std::string::npos ||
        nickname.find_first_of(";@", from) != std::string::npos)
        return std::string();
    const char* kind = asHost ? "@host;" : "@buddy;";
    // The password is written once, into a buffer already large enough: no
    // temporary and no outgrown buffer keeps a copy.
    std::string argument;
    argument.reserve(host.size() + 1 + (nickname.size() - from) + 7 + password.size());
    argument.append(host).append(1, ':').append(nickname, from, std::string::npos).append(kind).append(password);
    if (argument.size() > kTrackerArgumentLimit) TmyWipeSecret(argument);
    return argument;
}

std::string TrackerCommandLine(const std::string& argument) {
    std::size_t semicolon = argument.find(';');
    // One argument, however many blanks or quotes the nickname holds: the
    // tracker takes a start line of several for no sign-on token at all.
    return semicolon == std::string::npos ? std::string() : TmyQuoteArgument(argument.substr(0, semicolon + 1));
}

#include "TrackerArgument.h"

#include "ZuObject.h"

std::string BuildTrackerArgument(const std::string& host, const std::string& nickname, const std::string& password,
                                 std::uint32_t personType) {
    std::uint32_t subtype = ZuObject::TypeMask100(ClearOwnBit(personType));
    std::string argument = host + ":";
    if ((subtype == 273 || subtype == 274) && password.size() <= kTrackerHostPasswordLimit) {
        size_t dash = nickname.find('-');
        argument += (dash == std::string::npos ? nickname : nickname.substr(dash + 1)) + "@host;" + password;
    } else {
        argument += nickname + "@buddy;" + password;
    }
    if (argument.size() > kTrackerArgumentLimit) return std::string();
    return argument;
}

std::string TrackerCommandLine(const std::string& argument) {
    std::size_t semicolon = argument.find(';');
    return semicolon == std::string::npos ? std::string() : argument.substr(0, semicolon + 1);
}

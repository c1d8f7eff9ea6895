// The keys each reader switches on, read from the reader's own source, so
// that a message type or request code added to a reader without a row in
// the sweep fails the sweep (and a row for a key no reader has any more
// fails it too).
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "SweepTable.h"

namespace sweep {

namespace {

bool Load(const std::string& path, std::string* text, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error += "cannot read " + path + "\n";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// The body of the first function whose definition starts with head: from
// its opening brace to the matching closing one.
std::string Body(const std::string& text, const std::string& head, std::string* error) {
    std::size_t at = text.find(head);
    if (at == std::string::npos) {
        *error += "no '" + head + "'\n";
        return std::string();
    }
    std::size_t open = text.find('{', at);
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(open, i - open + 1);
    }
    *error += "unbalanced '" + head + "'\n";
    return std::string();
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

// The value of a name defined as "Name = number" in the text.
std::string ValueOf(const std::string& text, const std::string& name, std::string* error) {
    std::vector<std::string> v = Matches(text, "\\b" + name + "\\s*=\\s*([0-9]+)");
    if (v.empty()) {
        *error += "no value for " + name + "\n";
        return "?";
    }
    return v[0];
}

std::vector<std::string> Sorted(const std::set<std::string>& keys) { return {keys.begin(), keys.end()}; }

}  // namespace

std::vector<std::string> LinkReaderKeys(const std::string& root, std::string* error) {
    std::set<std::string> keys;
    std::string link, session, bodies, requests;
    if (!Load(root + "/lib/zu/src/ZuLink.cpp", &link, error) ||
        !Load(root + "/lib/zu/src/ZuSession.cpp", &session, error) ||
        !Load(root + "/lib/zu/src/ZuDispatchBodies.cpp", &bodies, error) ||
        !Load(root + "/lib/zu/src/ZuClnPlcRequests.cpp", &requests, error))
        return {};
    // The link's switch names its types by the enum above it.
    for (const std::string& name : Matches(Body(link, "void ZuMultiplexerLink::Receive(", error), "case (Type\\w+):"))
        keys.insert("msg " + ValueOf(link, name, error));
    // The session's own types and those it hands the dispatcher.
    std::string dispatch = Body(session, "void ZuSession::Dispatch(", error);
    for (const std::string& n : Matches(dispatch, "type == ([0-9]+)")) keys.insert("msg " + n);
    for (const std::string& n : Matches(Body(session, "bool IsDispatcherType(", error), "case ([0-9]+):"))
        keys.insert("msg " + n);
    for (const std::string& n : Matches(Body(bodies, "bool ZuBodyParser::Run(", error), "case ([0-9]+):"))
        keys.insert("msg " + n);
    // Every code up to the last the place knows; the switch's default is
    // the last code.
    std::string last = ValueOf(requests, "kLastCode", error);
    for (const std::string& n :
         Matches(Body(requests, "bool ZuObjectRequestHandler::Dispatch(", error), "case ([0-9]+):"))
        keys.insert("req " + n);
    if (last != "?") keys.insert("req " + last);
    return Sorted(keys);
}

std::vector<std::string> TrackerReaderKeys(const std::string& root, std::string* error) {
    std::set<std::string> keys;
    std::string blprot, roomHeader, store, storeHeader, client, route;
    if (!Load(root + "/pingwell/buddies/BLProt.cpp", &blprot, error) ||
        !Load(root + "/pingwell/buddies/ConfRoomClient.h", &roomHeader, error) ||
        !Load(root + "/pingwell/buddies/ListStoreClient.cpp", &store, error) ||
        !Load(root + "/pingwell/buddies/ListStoreClient.h", &storeHeader, error) ||
        !Load(root + "/pingwell/buddies/BuddyListClient.cpp", &client, error) ||
        !Load(root + "/pingwell/shell/MemberDataRoute.cpp", &route, error))
        return {};
    for (const std::string& c : Matches(Body(blprot, "int CBLProt::OnReceive(", error), "case '(.)':"))
        keys.insert("buddy " + c);
    // The room events are numbered in their enum from CrEventCreated on.
    std::size_t first = roomHeader.find("CrEventCreated = ");
    std::size_t end = roomHeader.find('}', first);
    if (first == std::string::npos || end == std::string::npos) {
        *error += "no room event enum\n";
    } else {
        int value = std::stoi(ValueOf(roomHeader, "CrEventCreated", error));
        std::size_t events = Matches(roomHeader.substr(first, end - first), "(CrEvent\\w+)").size();
        for (std::size_t i = 0; i < events; ++i) keys.insert("conference " + std::to_string(value++));
    }
    for (const std::string& name : Matches(Body(store, "int CListStoreClient::OnReceive(", error), "type == (\\w+)"))
        keys.insert("store " + ValueOf(storeHeader, name, error));
    for (const std::string& n :
         Matches(Body(client, "void CBuddyListClient::DispatchServiceData(", error), "messageType == ([0-9]+)"))
        keys.insert("password " + n);
    std::string routeBody = Body(route, "MemberDataRoute RouteMemberData(", error);
    std::vector<std::string> subtypes = Matches(routeBody, "subtype == ([0-9]+)");
    for (const std::string& n : Matches(routeBody, "case ([0-9]+):")) {
        // A type told apart by subtype is one key per subtype.
        bool split = false;
        std::size_t at = routeBody.find("case " + n + ":");
        std::size_t next = routeBody.find("case ", at + 1);
        std::string arm = routeBody.substr(at, next == std::string::npos ? std::string::npos : next - at);
        for (const std::string& s : Matches(arm, "subtype == ([0-9]+)")) {
            keys.insert("member data " + n + "/" + s);
            split = true;
        }
        if (!split) keys.insert("member data " + n);
    }
    if (routeBody.find("default:") != std::string::npos) keys.insert("member data other");
    return Sorted(keys);
}

}  // namespace sweep

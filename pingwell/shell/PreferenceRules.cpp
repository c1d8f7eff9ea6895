/*
 * Translates Connectivity page values to and from their stored form and checks typed port numbers.
 * An unknown page route is stored as 0, while stored 2 and any unknown stored value select page
 * route 1.
 */
#include "PreferenceRules.h"

int StoredRouteFromPage(int pageRoute) {
    switch (pageRoute) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        return 0;
    }
}

int PageRouteFromStored(int storedRoute) {
    switch (storedRoute) {
    case 0:
        return 0;
    case 1:
        return 3;
    case 3:
        return 2;
    default:
        return 1;
    }
}

bool IsValidPortText(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Leading zeros pass: "00080" counts as 80.
    return value >= 1 && value <= 65535;
}

int NameResolutionRadio(int stored) {
    if (stored > 1) return 2;
    if (stored < 0) return 0;
    return stored;
}

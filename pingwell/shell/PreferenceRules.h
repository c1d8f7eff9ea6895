#ifndef PINGWELL_PREFERENCE_RULES_H
#define PINGWELL_PREFERENCE_RULES_H

// Window-free rules of the Preferences sheet's Connectivity page.
#include <string>

// The page's route radios are numbered No Proxy 0, FTP Tunneling 1, HTTPS
// 2, SOCKS 3; the stored UseSocksProxy numbers them 0, 2, 3, 1.
int StoredRouteFromPage(int pageRoute);
int PageRouteFromStored(int storedRoute);

// A port typed on the page: 1 to 65535 written in decimal digits only.
bool IsValidPortText(const std::string& text);

// The name-resolution radio a stored value selects (0 to 2).
int NameResolutionRadio(int stored);

#endif

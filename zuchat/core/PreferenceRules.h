#ifndef ZUCHAT_PREFERENCE_RULES_H
#define ZUCHAT_PREFERENCE_RULES_H

// What the Preferences dialog accepts and stores, without its windows.
#include <string>

// The observer count as typed: decimal digits only, at most three of them
// (a longer text is refused before it is converted, so it cannot wrap
// round into range), and a number from 1 to 200. *count gets the number.
bool ParseObserverCount(const std::string& text, int* count);

// The response message stored with the Ignore all IMs box: empty when the
// box is off, the default text when it is on and the message is empty.
std::string ResponseMessageToStore(bool ignoreAll, const std::string& typed, const std::string& defaultMessage);

#endif

#ifndef ZUCHAT_POWER_GATE_H
#define ZUCHAT_POWER_GATE_H

// The one gate for the strong powers: signing on with what a URL carries,
// connecting to another community, and storing a nickname, a password or
// the sign-on texts. Neither view can always tell who chose a page (a
// redirect, a frame, a page shown late or at another address), so no
// guess among pages grants them: they act at once only for the user's own
// act in our own windows (typing, a menu item, a button, a favourite or a
// history entry kept from his typing) and for the program's own sign-on
// flow. Everything else asks the user first in one box that says what
// would happen, No the default: a misjudgment costs a question.
#include <string>

#include "BrowserRules.h"

// The sign-on the program waits for through the community's sign-on page
// (the page the community named), which it opened in the page view.
struct CSignOnFlow {
    bool waiting = false;
    std::string page;
};

enum class CGateAnswer { Act, Ask };

// Whether a request chosen by url (with who chose it) acts at once or asks.
// signOn: the request is a sign-on URL's; pageView: it came in the view the
// program sent the sign-on page to. A sign-on URL acts at once within the
// flow when a page of the sign-on page's site chose it (the page itself or
// its own redirect page), in the page view, while the flow waits.
CGateAnswer GateStrongPower(const CTaggedUrl& url, bool signOn, bool pageView, const CSignOnFlow& flow);

// The box's questions. community: the community's name, else its server's
// host; nickname as the request names it ("" when it names none).
std::string SignOnQuestion(const std::string& community, const std::string& nickname);
std::string SwitchQuestion(const std::string& server, const std::string& nickname);
std::string NicknameQuestion(const std::string& nickname);

// A text someone else chose as the box shows it: control characters as
// '?', and cut at a length a box can show.
std::string ShownInQuestion(const std::string& text);

#endif

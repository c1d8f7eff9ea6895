#ifndef ZU_REQUEST_H
#define ZU_REQUEST_H

#include <string>

// Results the request methods of the object model and the client place
// return at once.
enum ZuRequestResult {
    ZuRequestSent = 0,          // sent, or refused locally and reported through an event
    ZuRequestBadArgument = 1,   // bad argument, not the local person, no place
    ZuRequestNotSignedOn = 2,
    ZuRequestOutsideArea = 4,   // the target lies outside the local person's area
    ZuRequestNoData = 5,        // no shared data offered
    ZuRequestDataHeld = 6,      // the shared data is held already
    ZuRequestNotInPlace = 7
};

// Refusals found before sending, handed to the refusal events the way the
// server's own refusals are.
enum ZuRefusal {
    ZuRefusalForbidden = 8,       // the local person's options forbid it
    ZuRefusalGroupFull = 302,
    ZuRefusalInsideMover = 305,   // the destination is the moving object or lies in it
    ZuRefusalOpenAreaFull = 307,
    ZuRefusalLeadsGroup = 404,    // the invited person leads a group
    ZuRefusalNoSuchMember = 602   // not an announced server object
};

// Texts from outside (chat lines, addresses, names) longer than the wire's
// string can carry are refused before anything is marshalled.
inline bool ZuFitsWireString(const std::string& text) { return text.size() <= 0x7fff; }

#endif

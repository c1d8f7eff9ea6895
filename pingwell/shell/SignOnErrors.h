#ifndef PINGWELL_SIGN_ON_ERRORS_H
#define PINGWELL_SIGN_ON_ERRORS_H

// What the tracker tells the user for each server or connection error code,
// and what it does next.
enum SignOnOutcome {
    SignOnQuiet = 0,         // record the sign-on, stop reconnecting, no message
    SignOnReport = 1,        // record, stop reconnecting, message
    SignOnReportAndAsk = 2,  // stop reconnecting, message, then the sign-in dialog
    SignOnReconnect = 3,     // retry within the reconnect window
    SignOnRegister = 4,      // the registration dialog only
    SignOnProtection = 5,    // its own message alone, then record and stop
    SignOnUnknown = 6        // message, nothing recorded
};

struct SignOnErrorEntry {
    int stringId;       // 0: no text
    bool withCode;      // the text's %d takes the code
    SignOnOutcome outcome;
};

SignOnErrorEntry LookupSignOnError(int code);

#endif

/*
 * Maps an error code to a string id, a flag and the outcome that decides the session's next step,
 * by a linear search of a constant table with a fallback entry for codes it does not list.
 */
#include "SignOnErrors.h"

namespace {

struct Row {
    int code;
    SignOnErrorEntry entry;
};

// Code first, then string id, withCode and outcome: 206 gives string 140 and a reconnect. No code
// occurs twice, so row order is free; a second row for a code would never be reached, because the
// search stops at the first match.
const Row kRows[] = {
    {8, {0, false, SignOnQuiet}},
    {703, {0, false, SignOnQuiet}},
    {203, {599, false, SignOnReport}},
    {204, {135, true, SignOnReport}},
    {225, {135, true, SignOnReport}},
    {205, {600, false, SignOnReport}},
    {206, {140, true, SignOnReconnect}},
    {210, {140, true, SignOnReconnect}},
    {218, {140, true, SignOnReconnect}},
    {207, {578, false, SignOnReconnect}},
    {208, {601, false, SignOnReconnect}},
    {209, {601, false, SignOnReconnect}},
    {211, {598, true, SignOnReconnect}},
    {212, {162, false, SignOnReconnect}},
    {214, {136, false, SignOnReconnect}},
    {217, {139, false, SignOnReconnect}},
    {220, {142, false, SignOnReport}},
    {222, {146, true, SignOnReport}},
    {223, {147, false, SignOnReport}},
    {224, {569, false, SignOnReportAndAsk}},
    {235, {569, false, SignOnReportAndAsk}},
    {226, {148, false, SignOnRegister}},
    {227, {575, false, SignOnReconnect}},
    {228, {135, true, SignOnReportAndAsk}},
    {229, {61242, false, SignOnProtection}},
    {230, {562, false, SignOnReportAndAsk}},
    {231, {562, false, SignOnReportAndAsk}},
    {232, {568, false, SignOnReport}},
    {233, {566, false, SignOnReportAndAsk}},
    {234, {132, false, SignOnReportAndAsk}},
    {236, {149, false, SignOnReportAndAsk}},
    {237, {576, false, SignOnReconnect}},
    {238, {576, false, SignOnReconnect}},
    {239, {145, false, SignOnReport}},
    {240, {581, true, SignOnReconnect}},
    {241, {581, true, SignOnReconnect}},
    {242, {581, true, SignOnReconnect}},
    {245, {581, true, SignOnReconnect}},
    {243, {603, false, SignOnReconnect}},
    {244, {604, false, SignOnReconnect}},
};

}  // namespace

SignOnErrorEntry LookupSignOnError(int code) {
    for (const Row& row : kRows)
        if (row.code == code) return row.entry;
    // For this entry the session shows the message but neither stores the name and password nor
    // touches the reconnect timers.
    return {580, false, SignOnUnknown};
}

#ifndef ZUCHAT_TRANSCRIPT_TEXT_H
#define ZUCHAT_TRANSCRIPT_TEXT_H

// The event transcript service's answer: one said line per text line, each
// "<mark><one more character><speaker> <text>", the mark '2' for a line
// said from the stage. Parsed here, shown by the main window in the room
// pane.
#include <string>
#include <vector>

struct CTranscriptLine {
    std::string speaker;
    std::string text;
    bool stage = false;
};

struct CTranscript {
    // False when the answer holds nothing (only blanks).
    bool any = false;
    std::vector<CTranscriptLine> lines;
};

// Lines up to the first one without a blank after its speaker; empty lines
// are passed over.
CTranscript ZuParseTranscript(const std::string& text);

#endif

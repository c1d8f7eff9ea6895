/*
 * Splits the answer into lines and each line into speaker, text and stage mark. A line that breaks
 * the form ends the reading, and the lines before it are kept.
 */
#include "TranscriptText.h"

#include "TextCompare.h"

CTranscript ZuParseTranscript(const std::string& text) {
    CTranscript transcript;
    const std::string all = TrimBlanks(text);
    if (all.empty()) return transcript;
    transcript.any = true;

    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        const std::string raw = all.substr(at, end - at);
        at = end + 1;
        if (TrimBlanks(raw).empty()) continue;

        // The kind mark and the character after it come before the speaker.
        const bool stage = raw[0] == '2';
        // "2 Ann Hello there" leaves "Ann Hello there": speaker "Ann", text "Hello there".
        // Trimming also drops a carriage return.
        const std::string rest = raw.size() > 2 ? TrimBlanks(raw.substr(2)) : std::string();
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos) break;
        CTranscriptLine line;
        line.speaker = rest.substr(0, blank);
        line.text = TrimBlanks(rest.substr(blank + 1));
        line.stage = stage;
        transcript.lines.push_back(std::move(line));
    }
    return transcript;
}

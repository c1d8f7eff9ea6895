#ifndef TMY_LOG_LINE_H
#define TMY_LOG_LINE_H

// The programs' own records (what they did, their boxes) for whoever reads
// them from outside: one request, one line. A text from the network or from
// another program placed there may hold line breaks, which would split a
// record or forge the next one, so each CR and LF becomes a blank.
#include <cstddef>
#include <string>

// Each CR and LF of the size bytes at text made a blank.
void TmyFoldLineBreaks(char* text, std::size_t size);
// line as one record.
std::string TmyLogLineText(std::string line);
// Appends line as one record to the file the environment variable names;
// nothing when it names none.
void TmyAppendLogLine(const char* variable, const std::string& line);

#endif

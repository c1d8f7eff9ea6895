#ifndef TMY_COMMAND_LINE_H
#define TMY_COMMAND_LINE_H

// Arguments of a command line for another program. The programs started
// here split their command line as the system's CommandLineToArgvW and the
// C runtime's start-up do: blanks and tabs part arguments, double quotes
// hold blanks together, and backslashes count only before a quote. A text
// from outside (a nickname, a path from a settings file, a room) placed
// there as it is could become several arguments or swallow the next one.
#include <string>

// text as one argument that the system's splitting gives back byte for
// byte: unchanged when it holds no blank, tab, line break or quote and is
// not empty (unless always); else in quotes, with every quote and the
// backslashes before a quote or the closing quote escaped. A program's
// path at the head of a line goes always in quotes: the system then takes
// it whole, and never looks for a program named by a shorter part of it.
std::string TmyQuoteArgument(const std::string& text, bool always = false);

#endif

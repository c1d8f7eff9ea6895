#include "BuiltinPages.h"

#include <fstream>

#include "TmySafeSave.h"

const char kWelcomePage[] =
    "<HTML>\n<HEAD>\n<TITLE>Welcome to Zu Chat    </TITLE>\n</HEAD>\n<BODY BGCOLOR=#9999ff>\n"
    "<H2><CENTER><HR><BR>\n<BR>\n"
    "Welcome to Zu Chat    </CENTER>\n</H2>\n<H3><CENTER>Connecting to community...<BR>\n<HR></CENTER>\n</H3>\n"
    "</BODY>\n</HTML>";
const char kBlankPage[] = "<HTML>\n<HEAD>\n<TITLE>ZuChat</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n";
const char kErrorPage[] =
    "<HTML>\n<HEAD>\n<TITLE>Zu Chat    </TITLE>\n</HEAD>\n<BODY BGCOLOR=#9999ff>\n"
    "<H2><CENTER><HR><BR>\n<BR>\n"
    "ERROR</CENTER>\n</H2>\n<H3><CENTER>The requested URL could not be retrieved<BR>\n<HR></CENTER>\n</H3>\n"
    "</BODY>\n</HTML>";

namespace {

bool Exists(const std::string& path) { return std::ifstream(path).is_open(); }

// A page left half written by a crash would stay so: it is only written
// again when missing. The browser takes either line end.
void Write(const std::string& path, const char* text) { TmySafeSave(path, text); }

}  // namespace

bool WriteBuiltinPages(const std::string& welcomePath, const std::string& blankPath, const std::string& errorPath) {
    if (Exists(welcomePath) && Exists(blankPath) && Exists(errorPath)) return false;
    Write(welcomePath, kWelcomePage);
    Write(blankPath, kBlankPage);
    Write(errorPath, kErrorPage);
    return true;
}

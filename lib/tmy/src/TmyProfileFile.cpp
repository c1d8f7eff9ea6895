#include "TmyProfileFile.h"

#include "TmySafeSave.h"
#include "TmySaveFile.h"

bool TmyProfileRawLoad(const std::string& file, std::string* text) {
    switch (TmySaveFileRead(file, text)) {
    case kTmyFileRead: break;
    case kTmyFileAbsent: text->clear(); return true;
    default: return false;
    }
    // The profile functions read a file that begins with a UTF-16 mark as
    // UTF-16; lines of bytes would not read back.
    if (text->size() >= 2 && (((unsigned char)(*text)[0] == 0xFF && (unsigned char)(*text)[1] == 0xFE) ||
                              ((unsigned char)(*text)[0] == 0xFE && (unsigned char)(*text)[1] == 0xFF))) {
        text->clear();
        return false;
    }
    return true;
}

bool TmyProfileRawStore(const std::string& file, const std::string& text) {
    return TmySafeSave(file, text) == kTmySaveOk;
}

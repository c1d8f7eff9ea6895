#ifndef ZUCHAT_APP_MESSAGES_H
#define ZUCHAT_APP_MESSAGES_H

// The program's task-modal messages for the code below the application:
// caption and text are string ids of the resource library, the text a
// printf format of the arguments. The application installs itself when it
// is made; without it nothing is shown.
#include <cstdarg>

class CAppMessages {
public:
    // With the warning icon.
    virtual void ShowMessageV(unsigned captionId, unsigned textId, va_list args) = 0;
    // With the information icon; the third id is a second line.
    virtual void ShowInfoMessageV(unsigned captionId, unsigned textId, unsigned thirdId, va_list args) = 0;
    // A ready text; kind 0 with the information icon, 1 the warning icon.
    virtual void ShowTextMessage(int kind, const char* text) = 0;

protected:
    ~CAppMessages() = default;
};

void ZuSetAppMessages(CAppMessages* messages);
void ZuShowMessage(unsigned captionId, unsigned textId, ...);
void ZuShowInfoMessage(unsigned captionId, unsigned textId, unsigned thirdId, ...);
void ZuShowTextMessage(int kind, const char* text);

#endif

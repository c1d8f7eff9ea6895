#ifndef PINGWELL_TEXT_FILTER_HOOK_H
#define PINGWELL_TEXT_FILTER_HOOK_H

// Translates between member names and the display names the user gave
// them, through the people list it is given as its sink.
#include <string>

class CBuddyList;

class CTextFilterHook {
public:
    virtual ~CTextFilterHook() {}
    void SetSink(CBuddyList* sink) { sink_ = sink; }
    CBuddyList* GetSink() const { return sink_; }
    // 1 when the text was a listed member and became the display name.
    virtual int ToDisplayName(std::string* text);
    virtual void ToMemberName(std::string* text);

private:
    CBuddyList* sink_ = nullptr;
};

#endif

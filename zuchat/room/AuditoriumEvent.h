#ifndef ZUCHAT_ROOM_AUDITORIUM_EVENT_H
#define ZUCHAT_ROOM_AUDITORIUM_EVENT_H

// The current event of the auditorium (one per program): its start text,
// and the number and names of the interaction types it takes (0 to 6; 0 =
// no participation). What the event service says of it is recorded through
// ZuUiTrace as "auditorium <what> ...".
#include <string>
#include <vector>

#include "UiTrace.h"

// Texts from the network go to the record cut to this many bytes.
enum { kAuditoriumTraceText = 200 };

class CAuditoriumEvent {
public:
    static CAuditoriumEvent& Current() {
        static CAuditoriumEvent event;
        return event;
    }
    const std::string& GetText() const { return m_text; }
    int GetTypeCount() const { return m_typeCount; }
    const std::vector<std::string>& GetTypeNames() const { return m_typeNames; }
    // The name of interaction type index + 1; empty when the event has none.
    std::string GetTypeName(int index) const {
        return index >= 0 && index < (int)m_typeNames.size() ? m_typeNames[index] : std::string();
    }
    // The place left, or the event service gone.
    void Reset() {
        m_typeCount = 0;
        m_typeNames.clear();
        m_text.clear();
        ZuUiTrace("auditorium EventReset");
    }
    // The event service's start text; the type count and names come from
    // parsing it (SetTypes).
    void OnAuditoriumEventStart(int flag, const std::string& text) {
        m_typeCount = 0;
        m_typeNames.clear();
        m_text = text;
        ZuUiTrace("auditorium EventStart %d %.*s", flag, (int)kAuditoriumTraceText, text.c_str());
    }
    void SetTypes(const std::vector<std::string>& names) {
        m_typeNames = names;
        m_typeCount = (int)names.size();
    }

private:
    std::string m_text;
    int m_typeCount = 0;
    std::vector<std::string> m_typeNames;
};

// The spy frame places its PARTICIPATE indicator for the event now under way.
void ZuPlaceParticipateIndicator();

#endif

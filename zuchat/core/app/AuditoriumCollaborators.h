#ifndef ZUCHAT_AUDITORIUM_COLLABORATORS_H
#define ZUCHAT_AUDITORIUM_COLLABORATORS_H

// The current event's state (its start text and interaction kinds), and
// stand-ins for what is not built yet: the auditorium map dialog. The
// stand-ins keep their class and operation names and record every request
// through ZuUiTrace as "auditorium <Operation> <arguments>", so that what
// the place asked for can be seen; the real map replaces them.
#include <cstdint>
#include <string>
#include <vector>

#include "TmyOctets.h"
#include "InvitationDlg.h"
#include "UiTrace.h"

// Texts from the network go to the record cut to this many bytes.
enum { kAuditoriumTraceText = 200 };

// The current event (one per program): its start text, and the number and
// names of the interaction types it takes (0 to 6; 0 = no participation).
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
    // parsing it, which belongs to the event dialogs.
    void OnAuditoriumEventStart(int flag, const std::string& text) {
        m_typeCount = 0;
        m_typeNames.clear();
        m_text = text;
        ZuUiTrace("auditorium EventStart %d %.*s", flag, (int)kAuditoriumTraceText, text.c_str());
    }

    // The interaction types the start text offers (read by the event code).
    void SetTypes(const std::vector<std::string>& names) {
        m_typeNames = names;
        m_typeCount = (int)names.size();
    }

private:
    std::string m_text;
    int m_typeCount = 0;
    std::vector<std::string> m_typeNames;
};

// A dialog that exists at most once: its instance in a process-wide
// pointer, cleared when it is destroyed.
template <class Dialog>
class CSingleAuditoriumDlg {
public:
    static Dialog* GetInstance() { return s_instance; }
    static void SetInstance(Dialog* dialog) { s_instance = dialog; }
    static void DestroyInstance() {
        delete s_instance;
        s_instance = nullptr;
    }

private:
    static inline Dialog* s_instance = nullptr;
};

class CAuditoriumMapDlg : public CSingleAuditoriumDlg<CAuditoriumMapDlg> {
public:
    ~CAuditoriumMapDlg() { ZuUiTrace("auditorium MapDestroy"); }
};

// The browser frame's participate indicator follows the current event.
// The spy frame places its PARTICIPATE indicator for the event now under way.
void ZuPlaceParticipateIndicator();

#endif

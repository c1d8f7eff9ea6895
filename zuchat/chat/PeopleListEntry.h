#ifndef ZUCHAT_PEOPLE_LIST_ENTRY_H
#define ZUCHAT_PEOPLE_LIST_ENTRY_H

// A row object the people list owns: a member the server reported without
// the client holding it (an observer fetched on demand, a seat occupant
// named by the auditorium map), or a text-only row ("Other Observers",
// "[-Empty-]").
#include <string>

#include "ZuObjectRecord.h"

class CPeopleListEntry : public ZuObjectRecord {
public:
    enum { TextEntryType = 512 };

    // A copy of the record; parent null means the place's outside area.
    CPeopleListEntry(const ZuObjectRecord& record, const std::string& displayName, void* parent);
    // A text entry (record type 512).
    CPeopleListEntry(const std::string& text, void* parent);

    std::string m_displayName;
    void* m_parent;
    int m_container;
    int m_game;
    int m_person;
    int m_textOnly;
};

#endif

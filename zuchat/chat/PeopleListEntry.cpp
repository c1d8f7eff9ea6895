/*
 * Builds both kinds of row object, turning a record's type into the flags the rows are drawn by.
 */
#include "PeopleListEntry.h"

#include "ZuObjectType.h"

// The game flag needs the whole type to be 518; the others test bits.
CPeopleListEntry::CPeopleListEntry(const ZuObjectRecord& record, const std::string& displayName, void* parent)
    : ZuObjectRecord(record),
      m_displayName(displayName),
      m_parent(parent),
      m_container((record.GetType() & ZuTypeContainers) != 0),
      m_game(record.GetType() == 518),
      m_person((record.GetType() & ZuTypePerson) != 0),
      m_textOnly(0) {}

CPeopleListEntry::CPeopleListEntry(const std::string& text, void* parent)
    : ZuObjectRecord(TextEntryType), m_displayName(text), m_parent(parent), m_container(1), m_game(0),
      m_person(0), m_textOnly(1) {}

#ifndef ZUCHAT_ROOM_AUDITORIUM_LAYOUT_H
#define ZUCHAT_ROOM_AUDITORIUM_LAYOUT_H

// How an auditorium's rows fall into the floor plan's sections: row i is
// the group with the outside area's id + i + 1, named the prefix and i + 1;
// a section holds 8 rows; the plan shows 108 sections.
#include <cstdint>
#include <string>
#include <vector>

struct CRowReference {
    std::uint32_t id = 0;
    std::string name;
};

class CAuditoriumLayout {
public:
    enum { SectionLimit = 108, RowsPerSection = 8, RowLimit = SectionLimit * RowsPerSection };

    // The place's audience values; rows beyond what the plan shows are never
    // built, however many the place claims.
    void Build(std::uint32_t rowCount, std::uint32_t seatsPerRow, const std::string& prefix,
               std::uint32_t outsideAreaId);
    // Where the local user sits: the parent row's id and the user's key
    // number (seats from 1); seated false leaves no seat.
    void LocateMe(bool seated, std::uint32_t rowId, int keyNumber);
    bool FindRow(std::uint32_t rowId, int* section, int* row) const;
    void GetMySeat(int* section, int* row, int* seat) const;
    bool IsSectionUsed(int section) const { return section >= 0 && section < m_sectionsUsed; }
    // Rows of a section (0 for one not in use), its first row index and the
    // seats per row.
    int GetSectionRows(int section, int* firstRow, int* seats) const;
    // Texts: "Section", "Click here to zoom..." and the not-in-use text.
    std::string SectionTooltip(int section, const std::string& sectionWord, const std::string& zoomHint,
                               const std::string& notInUse) const;

    int RowCount() const { return (int)m_rows.size(); }
    int SectionsUsed() const { return m_sectionsUsed; }
    int SeatsPerRow() const { return m_seatsPerRow; }
    const std::vector<CRowReference>& Rows() const { return m_rows; }

private:
    std::vector<CRowReference> m_rows;
    int m_seatsPerRow = 0;
    int m_sectionsUsed = 0;
    int m_rowsInLastSection = 0;
    int m_mySection = -1, m_myRow = -1, m_mySeat = -1;
};

// The rows that may speak to the auditorium (attribute 22 of the place's
// open area): each id as a blank, the decimal id and a blank. Adds the row
// when it is missing (added true), else removes it.
std::string ToggleSpeakLoudRow(const std::string& list, std::uint32_t rowId, bool* added);
bool IsSpeakLoudRow(const std::string& list, std::uint32_t rowId);

// What the map's row menu said when it dropped: the row by its group, and
// what its two items meant. The command comes once the menu's loop has
// ended, after any server message that came meanwhile (the user moved into
// or out of the row, another host changed who may speak, the map showed
// other rows): it runs only on that row and only while its item still means
// what it showed; else it does nothing.
struct CRowMenuNote {
    std::uint32_t rowId = 0;  // 0: no menu has dropped
    bool inRow = false;       // the join item read Leave Row
    bool speakLoud = false;   // Speak Loud was checked
};
enum class CRowItem { JoinLeave, SpeakLoud };
bool RowMenuStillMeant(const CRowMenuNote& note, CRowItem item, bool rowShown, bool inRowNow, bool listedNow);

#endif

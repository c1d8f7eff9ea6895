/*
 * Sorts an auditorium's rows into floor plan sections, keeps the local user's seat, and handles
 * the text list of rows that may speak. Build comes first, as it replaces the rows and clears the
 * seat; LocateMe then looks the seat up among those rows. The section, tooltip and seat queries
 * read what these two left.
 */
#include "AuditoriumLayout.h"

#include <climits>

void CAuditoriumLayout::Build(std::uint32_t rowCount, std::uint32_t seatsPerRow, const std::string& prefix,
                              std::uint32_t outsideAreaId) {
    m_rows.clear();
    // The cut comes before the references are made, so a place claiming
    // 65,535 rows with a long prefix costs no more than the plan can show.
    std::uint32_t shown = rowCount > (std::uint32_t)RowLimit ? (std::uint32_t)RowLimit : rowCount;
    m_rows.reserve(shown);
    for (std::uint32_t i = 0; i < shown; ++i) {
        CRowReference row;
        // With an outside area id of 100 and the prefix Row, i = 0 gives id 101 and the name Row
        // 1.
        row.id = outsideAreaId + i + 1;
        row.name = prefix + " " + std::to_string(i + 1);
        m_rows.push_back(row);
    }
    m_seatsPerRow = seatsPerRow > (std::uint32_t)INT_MAX ? INT_MAX : (int)seatsPerRow;
    int count = (int)shown;
    // 20 rows use 3 sections with 4 rows in the last; 16 rows use 2, the last holding all 8.
    m_sectionsUsed = count / RowsPerSection + (count % RowsPerSection ? 1 : 0);
    m_rowsInLastSection = count % RowsPerSection ? count % RowsPerSection : RowsPerSection;
    m_mySection = m_myRow = m_mySeat = -1;
}

void CAuditoriumLayout::LocateMe(bool seated, std::uint32_t rowId, int keyNumber) {
    m_mySection = m_myRow = m_mySeat = -1;
    int section = -1, row = -1;
    if (!seated || !FindRow(rowId, &section, &row)) return;
    m_mySection = section;
    m_myRow = row;
    // Key number 5 is seat 4 here; key number 0 gives -1, a row without a seat.
    m_mySeat = keyNumber - 1;
}

bool CAuditoriumLayout::FindRow(std::uint32_t rowId, int* section, int* row) const {
    // The index yields both results: index 19 is section 2, row 3.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == rowId) {
            *section = (int)i / RowsPerSection;
            *row = (int)i % RowsPerSection;
            return true;
        }
    *section = *row = -1;
    return false;
}

void CAuditoriumLayout::GetMySeat(int* section, int* row, int* seat) const {
    *section = m_mySection;
    *row = m_myRow;
    *seat = m_mySeat;
}

int CAuditoriumLayout::GetSectionRows(int section, int* firstRow, int* seats) const {
    *firstRow = 0;
    *seats = m_seatsPerRow;
    if (!IsSectionUsed(section)) return 0;
    *firstRow = section * RowsPerSection;
    return section == m_sectionsUsed - 1 ? m_rowsInLastSection : RowsPerSection;
}

std::string CAuditoriumLayout::SectionTooltip(int section, const std::string& sectionWord,
                                              const std::string& zoomHint, const std::string& notInUse) const {
    int first = 0, seats = 0;
    int rows = GetSectionRows(section, &first, &seats);
    if (rows == 0) return notInUse;
    // Composed as text of any length: a long row name is shown whole.
    std::string text = sectionWord + " " + std::to_string(section + 1) + ".\n" + m_rows[first].name;
    if (rows > 1) text += " - " + m_rows[first + rows - 1].name;
    return text + ".\n" + zoomHint;
}

std::string ToggleSpeakLoudRow(const std::string& list, std::uint32_t rowId, bool* added) {
    // The blanks on both sides keep ids apart, so 12 is not found inside 112.
    std::string entry = " " + std::to_string((unsigned long)rowId) + " ";
    std::string result = list;
    size_t at = result.find(entry);
    *added = at == std::string::npos;
    if (*added)
        result += entry;
    else
        result.erase(at, entry.size());
    return result;
}

bool IsSpeakLoudRow(const std::string& list, std::uint32_t rowId) {
    return list.find(" " + std::to_string((unsigned long)rowId) + " ") != std::string::npos;
}

bool RowMenuStillMeant(const CRowMenuNote& note, CRowItem item, bool rowShown, bool inRowNow, bool listedNow) {
    if (note.rowId == 0 || !rowShown) return false;
    // If the menu read Leave Row and the user has left since, inRowNow is false against a noted
    // true, and the command is refused.
    return item == CRowItem::JoinLeave ? inRowNow == note.inRow : listedNow == note.speakLoud;
}

#ifndef ZUCHAT_DIRECTORY_RULES_H
#define ZUCHAT_DIRECTORY_RULES_H

// The Quick Directory's decisions that need no window: which places a page
// lists, the text and order of its rows, when a place is full, the parts
// of the all-places list, the header above it and the search.
#include <cstdint>
#include <string>
#include <vector>

// One row of a directory page: a place of a server list or a favourite.
struct CPlaceRow {
    std::string url;    // the record's name, or the favourite's URL
    std::string title;  // the record's title, or the favourite's name
    std::uint32_t type = 0;
    int people = 0;
    int audience = 0;
    int capacity = 0;
    std::uint8_t kindFlag = 0;
    bool favorite = false;
    int population = 0;  // a favourite's own count
};

enum { kPageQuorin = 0, kPageAllPlaces = 1, kPageEvents = 2, kPageFavorites = 3 };
enum { kPlacesPerPart = 100 };

// People, plus the audience of an auditorium (a favourite: its count).
int RowPopulation(const CPlaceRow& row);
// The title, else the URL, without a leading "http://".
std::string RowDisplayText(const CPlaceRow& row);
// closedText: the words that mark a closed auditorium.
bool PageShowsRow(int kind, const CPlaceRow& row, const std::string& closedText);
// A place whose count reached its capacity; a place without a known
// capacity is never full.
bool IsRowFull(const CPlaceRow& row);
// The text of the second column: the display text, and the kind flag
// when above 1 (not on the favourites page).
std::string RowColumnText(int kind, const CPlaceRow& row);

enum { kSortPopulation = 0, kSortPlace = 2 };
// True when a sorts before b by that column.
bool RowSortsBefore(int key, const CPlaceRow& a, const CPlaceRow& b);

// -- parts of the all-places list ---------------------------------------------------
bool HasPreviousPart(std::uint32_t first);
// A next part exists while places follow the hundred shown.
bool HasNextPart(std::uint32_t first, std::uint32_t total);
std::uint32_t PreviousPartIndex(std::uint32_t first);
std::uint32_t NextPartIndex(std::uint32_t first);

struct CHeaderWords {
    std::string previous;   // "previous"
    std::string viewing;    // "viewing %d"
    std::string viewingRange;  // "viewing %d - %d"
    std::string next;       // "next"
};
// The three parts of the all-places header: left, middle and right text.
void BuildPartHeader(const CHeaderWords& words, std::uint32_t first, std::uint32_t total, size_t rows,
                     std::string* left, std::string* middle, std::string* right);

// -- search ---------------------------------------------------------------------------
// The next row after selected (wrapping to row 0) whose text holds the
// needle, or -1.
int FindNextRow(const std::vector<std::string>& texts, int selected, const std::string& needle, bool matchCase);

#endif

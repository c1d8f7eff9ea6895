#ifndef ZUCHAT_SERVER_LIST_H
#define ZUCHAT_SERVER_LIST_H

// The user's list of community servers, kept in a text file of lines
// "name<TAB>address", and the edits the Community Servers dialog makes to
// it. Window-free: the dialog shows the entries and hands the texts over.
#include <cstddef>
#include <string>
#include <vector>

struct ServerEntry {
    std::string name, address;
    // Removed entries keep their index (list items refer to entries by
    // index) and are left out when the list is written.
    bool removed = false;
    // The server the client is connected to or about to connect to: it can
    // be neither removed nor modified.
    bool current = false;
};

class CServerList {
public:
    enum Result { Done, NameEmpty, AddressEmpty, Exists, NotFound, Unchanged, IsCurrent };

    // Reads the file's text: LF or CRLF line breaks, a last line without
    // one, and lines of any length. A line counts when it holds a letter or
    // digit before its first tab; the name starts at its first letter or
    // digit, the address follows the tab.
    void Read(const std::string& text);
    // The file's text: every entry not removed, in the order the dialog
    // lists them, as name, tab, address and CRLF.
    std::string Write() const;

    const std::vector<ServerEntry>& Entries() const { return m_entries; }
    // Indexes of the entries not removed, sorted by name ignoring case
    // (equal names keep their order): the dialog's list box order.
    std::vector<std::size_t> Listed() const;

    // Marks the current server. Empty: nothing. Else the first listed entry
    // with exactly that address; without one a new entry is added, named
    // defaultTitle with address defaultServer when current equals
    // defaultServer ignoring case, else named and addressed current.
    // Returns the index of the current entry (-1 for none).
    int MarkCurrent(const std::string& current, const std::string& defaultTitle, const std::string& defaultServer);

    // Appends an entry. Refused when a field is empty or a listed entry has
    // the same name ignoring case. *index gets the new entry's index.
    Result Add(const std::string& name, const std::string& address, std::size_t* index = nullptr);
    // Gives entry `index` the new name and address. Refused when a field is
    // empty, the entry is current, or another listed entry has the same
    // name ignoring case and the same address.
    Result Modify(std::size_t index, const std::string& name, const std::string& address);
    // Removes the first listed entry whose name begins with `name`
    // (ignoring case) and whose address is exactly `address`; never the
    // current one. *index gets the removed entry's index.
    Result Remove(const std::string& name, const std::string& address, std::size_t* index = nullptr);

    // Leading characters that are not letters or digits skipped, then
    // blanks around removed: how a name is read from the file.
    static std::string CleanName(const std::string& text);
    static std::string Trim(const std::string& text);

private:
    std::vector<ServerEntry> m_entries;
};

#endif

#ifndef ZU_MEMBER_REF_H
#define ZU_MEMBER_REF_H

// Who a conversation, a transfer or a request was made with. The server
// gives a member's id back when he leaves and then to the next one who
// comes, so an id alone names whoever holds it now; a name is one person
// for the whole of a sign-on, and a new sign-on (or a reconnect) may give
// the same id and name to someone else. A ZuMemberRef is therefore the id
// together with the name the server gave with it and the connection it came
// on, made once when the thing is asked, and every store keyed by a member
// keys by it: it is a type of its own that no id turns into by itself.
//
// The book the references come from hears what the server says of members:
// a record with the id under another name, the member's leaving, a new
// connection. Each retires the references it concerns: a retired reference
// still tells who it was made for (a window says so) but is no longer
// present, and what is sent through it must wait until the user names
// someone again. The same id under the same name on the same connection is
// the same member, so seeing him again brings his references back.
//
// The book also keeps, per id it was told of, who holds it last (or that
// its holder left), so that a reference made late from an id and a name
// kept somewhere as plain values (a card, a search row) is present only
// when the book's latest word on that id is that name. The server tells
// of a member's leaving only while he shares the user's place: a present
// reference means "not known to be gone", and a sender that cannot see the
// member confirms him by name before it sends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class ZuMemberBook;

class ZuMemberRef {
public:
    // Names nobody.
    ZuMemberRef() = default;

    bool IsSet() const { return cell_ != nullptr; }
    std::uint32_t Id() const { return cell_ ? cell_->id : 0; }
    const std::string& Name() const;
    std::uint32_t Connection() const { return cell_ ? cell_->connection : 0; }
    // The member is still the one it was made for, as far as the server has
    // told: not seen leaving, the id not seen under another name, the
    // connection not replaced.
    bool IsPresent() const { return cell_ && !cell_->gone; }
    // The same member: the same id, a name the server takes for the same
    // one, the same connection. Two unset references are the same nobody.
    bool Is(const ZuMemberRef& other) const;
    // The member a message names: its sender's id and name, on the
    // connection of this reference.
    bool IsMember(std::uint32_t id, const std::string& name) const;
    bool operator==(const ZuMemberRef& other) const { return Is(other); }
    bool operator!=(const ZuMemberRef& other) const { return !Is(other); }

private:
    friend class ZuMemberBook;
    struct Cell {
        std::uint32_t id;
        std::string name;
        std::string key;  // the name in the server's canonical form
        std::uint32_t connection;
        bool gone;
    };
    explicit ZuMemberRef(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<Cell> cell_;
};

// One per connection to a community server (it counts the connections):
// makes the references and retires them. It holds only what references
// still live: a cell nobody keeps is dropped at the next look at its id and
// in a sweep whenever the table has doubled, so what outside input can make
// it hold is bounded by the stores that keep references.
class ZuMemberBook {
public:
    ZuMemberRef Make(std::uint32_t id, const std::string& name);
    // The member the server last named under the id on this connection
    // (a record of him, a search answer); unset when it named nobody
    // there, or when he left: an id alone is given to whoever holds it.
    ZuMemberRef Holding(std::uint32_t id);
    // The server names the id's holder: references of another name under
    // that id are retired, those of this name are present again.
    void Seen(std::uint32_t id, const std::string& name);
    // The member holding the id left: his references are retired until he is
    // seen again.
    void Left(std::uint32_t id);
    // A look-up by name found the member not (or no longer) under his id:
    // his references are retired, and the id's holder is no longer taken
    // to be him.
    void Gone(const ZuMemberRef& member);
    // A sign-on or a reconnect: every reference made so far is retired for
    // good (the new connection's are never the same member).
    void NewConnection();
    std::uint32_t Connection() const { return connection_; }
    std::size_t Held() const { return cells_.size(); }

private:
    template <class Each>
    void ForId(std::uint32_t id, Each each);
    void Sweep();
    void Hold(std::uint32_t id, const std::string& key);

    // The latest holder's canonical name per id told of; empty: he left.
    // Bounded: past the bound, ids no reference names are forgotten first
    // (a reference made for a forgotten id is present, as one for an id
    // never told of is, and is confirmed by name before a send).
    enum { kMaxHolders = 8192 };
    std::map<std::uint32_t, std::string> holders_;
    std::multimap<std::uint32_t, std::weak_ptr<ZuMemberRef::Cell>> cells_;
    std::size_t sweepAt_ = 64;
    std::uint32_t connection_ = 1;
};

#endif

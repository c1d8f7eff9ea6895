#include "ZuMemberRef.h"

#include "ZuObjectAddress.h"

namespace {
const std::string kNobody;
}

const std::string& ZuMemberRef::Name() const { return cell_ ? cell_->name : kNobody; }

bool ZuMemberRef::Is(const ZuMemberRef& other) const {
    if (!cell_ || !other.cell_) return !cell_ && !other.cell_;
    return cell_ == other.cell_ || (cell_->id == other.cell_->id && cell_->connection == other.cell_->connection &&
                                    cell_->key == other.cell_->key);
}

bool ZuMemberRef::IsMember(std::uint32_t id, const std::string& name) const {
    return cell_ && cell_->id == id && cell_->key == ZuNormalizeName(name);
}

template <class Each>
void ZuMemberBook::ForId(std::uint32_t id, Each each) {
    auto range = cells_.equal_range(id);
    for (auto it = range.first; it != range.second;) {
        if (std::shared_ptr<ZuMemberRef::Cell> cell = it->second.lock()) {
            each(*cell);
            ++it;
        } else {
            it = cells_.erase(it);
        }
    }
}

void ZuMemberBook::Sweep() {
    for (auto it = cells_.begin(); it != cells_.end();) it = it->second.expired() ? cells_.erase(it) : std::next(it);
    sweepAt_ = cells_.size() * 2 < 64 ? 64 : cells_.size() * 2;
}

ZuMemberRef ZuMemberBook::Make(std::uint32_t id, const std::string& name) {
    const std::string key = ZuNormalizeName(name);
    // One cell per member, so that every store's reference to him retires
    // and returns together.
    ForId(id, [](ZuMemberRef::Cell&) {});  // drops the cells nobody keeps
    std::shared_ptr<ZuMemberRef::Cell> found;
    auto range = cells_.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        if ((found = it->second.lock()) && found->key == key) return ZuMemberRef(found);
    if (cells_.size() >= sweepAt_) Sweep();
    // Made late, from an id and a name kept as plain values: he is present
    // only when the latest holder the book heard of is he.
    auto holder = holders_.find(id);
    const bool gone = holder != holders_.end() && holder->second != key;
    auto cell = std::make_shared<ZuMemberRef::Cell>(ZuMemberRef::Cell{id, name, key, connection_, gone});
    cells_.emplace(id, cell);
    return ZuMemberRef(cell);
}

ZuMemberRef ZuMemberBook::Holding(std::uint32_t id) {
    auto holder = holders_.find(id);
    if (holder == holders_.end() || holder->second.empty()) return ZuMemberRef();
    // His name as a reference kept it, else in the server's canonical form
    // (the same member either way).
    const std::string key = holder->second;
    std::string name = key;
    ForId(id, [&](ZuMemberRef::Cell& cell) {
        if (cell.key == key) name = cell.name;
    });
    return Make(id, name);
}

void ZuMemberBook::Hold(std::uint32_t id, const std::string& key) {
    if (holders_.size() >= kMaxHolders && !holders_.count(id)) {
        Sweep();
        for (auto it = holders_.begin(); it != holders_.end();)
            it = cells_.count(it->first) ? std::next(it) : holders_.erase(it);
        // Every id still named by a reference: the lowest ones go.
        while (holders_.size() >= kMaxHolders / 2) holders_.erase(holders_.begin());
    }
    holders_[id] = key;
}

void ZuMemberBook::Seen(std::uint32_t id, const std::string& name) {
    const std::string key = ZuNormalizeName(name);
    Hold(id, key);
    ForId(id, [&](ZuMemberRef::Cell& cell) { cell.gone = cell.key != key; });
}

void ZuMemberBook::Left(std::uint32_t id) {
    Hold(id, std::string());
    ForId(id, [](ZuMemberRef::Cell& cell) { cell.gone = true; });
}

void ZuMemberBook::Gone(const ZuMemberRef& member) {
    if (!member.cell_ || member.cell_->connection != connection_) return;
    member.cell_->gone = true;
    auto holder = holders_.find(member.cell_->id);
    if (holder == holders_.end())
        Hold(member.cell_->id, std::string());
    else if (holder->second == member.cell_->key)
        holder->second.clear();
}

void ZuMemberBook::NewConnection() {
    for (auto& entry : cells_)
        if (std::shared_ptr<ZuMemberRef::Cell> cell = entry.second.lock()) cell->gone = true;
    cells_.clear();
    holders_.clear();
    sweepAt_ = 64;
    ++connection_;
}

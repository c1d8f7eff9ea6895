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
    auto cell = std::make_shared<ZuMemberRef::Cell>(ZuMemberRef::Cell{id, name, key, connection_, false});
    cells_.emplace(id, cell);
    return ZuMemberRef(cell);
}

void ZuMemberBook::Seen(std::uint32_t id, const std::string& name) {
    const std::string key = ZuNormalizeName(name);
    ForId(id, [&](ZuMemberRef::Cell& cell) { cell.gone = cell.key != key; });
}

void ZuMemberBook::Left(std::uint32_t id) {
    ForId(id, [](ZuMemberRef::Cell& cell) { cell.gone = true; });
}

void ZuMemberBook::NewConnection() {
    for (auto& entry : cells_)
        if (std::shared_ptr<ZuMemberRef::Cell> cell = entry.second.lock()) cell->gone = true;
    cells_.clear();
    sweepAt_ = 64;
    ++connection_;
}

// The admission rules of rozpisky-server: a cap per peer address and a global cap that makes room by
// closing the oldest connection that has not logged in.
#include "ConnectionTable.h"

namespace rozpisky::server {

// The per-address cap is checked first, so a full address is refused even when the global cap
// could make room by eviction. When open_ has reached max_, the oldest connection that has not
// logged in is offered for eviction, else the verdict is Full; for example, max_ 2 with one
// logged-in and one waiting connection gives Take with evict set to the waiting one.
ConnectionTable::Admission ConnectionTable::admit(const std::string& address) const {
    Admission a;
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && it->second >= maxPerAddress_) {
        a.verdict = Verdict::AddressFull;
        return a;
    }
    if (open_ >= static_cast<std::size_t>(max_)) {
        if (waiting_.empty())
            a.verdict = Verdict::Full;
        else
            a.evict = waiting_.front();
    }
    return a;
}

void ConnectionTable::add(Id id, const std::string& address) {
    Entry& e = entries_[id];
    e.address = address;
    // New ids go to the back, so the front is always the oldest waiting connection; the stored
    // iterator lets loggedIn() and release() erase it without a search.
    e.waiting = waiting_.insert(waiting_.end(), id);
    ++perAddress_[address];
    ++open_;
}

void ConnectionTable::loggedIn(Id id) {
    auto it = entries_.find(id);
    // Unknown ids, repeated calls and closing entries are ignored; a closing entry has already
    // left waiting_, so erasing its iterator again would be invalid.
    if (it == entries_.end() || it->second.loggedIn || it->second.closing)
        return;
    waiting_.erase(it->second.waiting);
    it->second.loggedIn = true;
    ++loggedIn_;
}

void ConnectionTable::closing(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.closing)
        return;
    // The counts drop here once, and closing is set so remove() does not release the entry a
    // second time.
    release(it->second);
    it->second.closing = true;
}

void ConnectionTable::remove(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    if (!it->second.closing)
        release(it->second);
    entries_.erase(it);
}

void ConnectionTable::release(Entry& e) {
    if (e.loggedIn)
        --loggedIn_;
    else
        waiting_.erase(e.waiting);
    auto count = perAddress_.find(e.address);
    // The address key goes when its count reaches zero, so perAddress_ holds only addresses with
    // open connections.
    if (count != perAddress_.end() && --count->second <= 0)
        perAddress_.erase(count);
    --open_;
}

} // namespace rozpisky::server

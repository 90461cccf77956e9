// Who is connected to rozpisky-server: connections per peer address and the order in which the connections
// that have not logged in yet arrived. Decides whether a new connection is taken, refused, or taken in
// place of the oldest connection that has not logged in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

namespace rozpisky::server {

class ConnectionTable {
public:
    using Id = std::uint64_t;

    enum class Verdict {
        Take,        // take the connection (after closing evict, when set)
        AddressFull, // its address holds maxPerAddress connections already
        Full,        // maxConnections are open and every one has logged in
    };
    struct Admission {
        Verdict verdict = Verdict::Take;
        std::optional<Id> evict; // with Take: the connection to close first to make room
    };

    // Both limits at least 1.
    ConnectionTable(int maxPerAddress, int maxConnections) : maxPerAddress_(maxPerAddress), max_(maxConnections) {}

    // The verdict for a new connection from address; changes nothing. A connection named in evict must be
    // passed to closing() before the new one is added.
    Admission admit(const std::string& address) const;
    // Records a connection that was taken.
    void add(Id id, const std::string& address);
    // The connection logged in: it can no longer be closed to make room.
    void loggedIn(Id id);
    // The connection is being closed (evicted or stopping): it no longer counts against either limit,
    // though its socket may linger until remove().
    void closing(Id id);
    // The connection ended.
    void remove(Id id);

    // Connections that count against the limits, and how many of them have logged in.
    std::size_t open() const { return open_; }
    std::size_t loggedInCount() const { return loggedIn_; }

private:
    struct Entry {
        std::string address;
        bool loggedIn = false;
        bool closing = false;
        std::list<Id>::iterator waiting; // position in waiting_ while not logged in and not closing
    };
    void release(Entry& entry);

    int maxPerAddress_;
    int max_;
    std::unordered_map<Id, Entry> entries_;
    std::unordered_map<std::string, int> perAddress_;
    std::list<Id> waiting_; // connections not logged in, oldest first
    std::size_t open_ = 0;
    std::size_t loggedIn_ = 0;
};

} // namespace rozpisky::server

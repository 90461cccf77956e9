// Fuzz target of the device's side of the protocol: whatever a server answers (login replies, the challenge,
// the size reply, the file's bytes) gives a refused login, a refused size or a file no larger than what was
// sent. Input: one byte choosing the login variant (bit 0), then chunks, each a length byte and that many
// bytes. The "server" on the other end of a socket pair answers each of the device's first three messages
// with one chunk, then sends the remaining chunks one by one and closes.
#include "transfer/ProtocolClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

std::vector<std::string> chunksOf(const uint8_t* data, size_t size) {
    std::vector<std::string> chunks;
    for (size_t i = 0; i < size;) {
        const size_t length = std::min<size_t>(data[i], size - i - 1);
        chunks.emplace_back(reinterpret_cast<const char*>(data) + i + 1, length);
        i += 1 + length;
    }
    return chunks;
}

void serve(rozpisky::Socket& peer, const std::vector<std::string>& chunks) {
    char buffer[512];
    try {
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (i < 3) { // an answer to each of the device's first three messages
                const auto r = peer.receive(buffer, sizeof buffer, milliseconds(1000));
                if (r.status != rozpisky::Socket::ReceiveStatus::Data)
                    return;
            }
            peer.sendAll(chunks[i], milliseconds(1000));
        }
    } catch (const rozpisky::SocketError&) {
        // The device closed the connection.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536)
        return 0;
    const bool kodovanyLogin = (data[0] & 1) != 0;
    const std::vector<std::string> chunks = chunksOf(data + 1, size - 1);
    std::size_t sent = 0;
    for (const auto& c : chunks)
        sent += c.size();

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        std::abort();
    rozpisky::Socket peer(pair[1]);
    std::thread server([&] {
        serve(peer, chunks);
        peer.shutdownBoth();
    });

    rozpisky::ProtocolClient client(rozpisky::TransferLimits{milliseconds(20), milliseconds(20)});
    client.setLimitStahovani(1 << 20);
    client.adoptConnection(rozpisky::Socket(pair[0]));
    rozpisky::TConnectInfo info;
    info.Uzivatel = "ridic";
    info.Heslo = "heslo";
    try {
        if (client.Prihlasit(info, kodovanyLogin)) {
            client.PoslatText("GETXMLFILE: Rozpiska77");
            std::int64_t announced = 0;
            try {
                announced = client.PrijmoutVelikost();
            } catch (const std::runtime_error&) {
                announced = 0; // above the limit: refused before receiving
            }
            if (announced > (1 << 20))
                std::abort();
            if (announced > 0) {
                const rozpisky::ReceivedFile file = client.PrijmoutSoubor(announced);
                if (file.content.size() > sent)
                    std::abort(); // never more than the server sent
                if (file.complete != (static_cast<std::int64_t>(file.content.size()) >= announced))
                    std::abort();
            }
        }
    } catch (const rozpisky::SocketError&) {
        // The server stopped reading: a send may fail, which the transfers report.
    }
    client.Odpojit();
    server.join();
    return 0;
}

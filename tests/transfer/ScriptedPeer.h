// A one-connection server for protocol tests: listens on a loopback address, accepts one client and plays
// a script against it on its own thread, so a test can send exactly the bytes a misbehaving server would.
#pragma once

#include "platform/Socket.h"
#include "store/TConnectInfo.h"

#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <thread>

namespace rozpisky::test {

class ScriptedPeer {
public:
    using Script = std::function<void(Socket&)>;

    // Listens on address:port (port 0: any free one) and runs script on the first client, waiting for it
    // at most 10 seconds. Throws SocketError when the address cannot be bound.
    explicit ScriptedPeer(Script script, const std::string& address = "127.0.0.1", std::uint16_t port = 0)
        : listener_(Socket::listenOn(address, port)), address_(address) {
        port_ = listener_.localPort();
        thread_ = std::thread([this, script = std::move(script)] {
            pollfd p{listener_.fd(), POLLIN, 0};
            if (::poll(&p, 1, 10'000) != 1) {
                ADD_FAILURE() << "no client connected to the scripted peer";
                return;
            }
            Socket client = listener_.accept();
            if (client.valid())
                script(client);
        });
    }
    ~ScriptedPeer() { thread_.join(); }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    std::uint16_t port() const { return port_; }
    TConnectInfo connectInfo() const {
        TConnectInfo info;
        info.IPAdresa = address_;
        info.Port = std::to_string(port_);
        info.Uzivatel = "ridic";
        info.Heslo = "Tajne";
        return info;
    }

    // What the client sends next (one receive, at most max bytes); empty when it closed or stayed silent
    // for 5 seconds.
    static std::string receive(Socket& s, std::size_t max = 4096) {
        std::string buffer(max, '\0');
        auto r = s.receive(buffer.data(), buffer.size(), std::chrono::seconds(5));
        buffer.resize(r.status == Socket::ReceiveStatus::Data ? r.count : 0);
        return buffer;
    }
    // Receives until count bytes arrived or the client stops.
    static std::string receiveExactly(Socket& s, std::size_t count) {
        std::string text;
        while (text.size() < count) {
            std::string more = receive(s, count - text.size());
            if (more.empty())
                break;
            text += more;
        }
        return text;
    }
    // Waits (at most 10 seconds) until the client closes its side.
    static void waitForClose(Socket& s) {
        char buffer[256];
        for (int i = 0; i < 100; ++i) {
            auto r = s.receive(buffer, sizeof buffer, std::chrono::milliseconds(100));
            if (r.status == Socket::ReceiveStatus::Closed || r.status == Socket::ReceiveStatus::Error)
                return;
        }
    }
    static void send(Socket& s, std::string_view bytes) { s.sendAll(bytes, std::chrono::seconds(5)); }

private:
    Socket listener_;
    std::string address_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

} // namespace rozpisky::test

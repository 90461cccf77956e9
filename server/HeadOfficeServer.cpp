// Accept loop and per-connection threads of rozpisky-server.
#include "HeadOfficeServer.h"

#include "ServerLog.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace rozpisky::server {

HeadOfficeServer::HeadOfficeServer(const ServerOptions& options)
    : options_(options), data_(options.dataDir), listener_(Socket::listenOn(options.listenAddress, options.port)) {
    settings_.data = &data_;
    settings_.maxUpload = options_.maxUpload;
    settings_.idleTimeout = std::chrono::seconds(options_.idleTimeoutSeconds);
    listener_.setNonBlocking(true);
}

bool HeadOfficeServer::run(int stopFd) {
    for (;;) {
        pollfd fds[2] = {{listener_.fd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        int rc = ::poll(fds, 2, -1);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            logLine(std::string("poll failed: ") + std::strerror(errno));
            break;
        }
        if (fds[1].revents != 0)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        std::string peer;
        Socket client = listener_.accept(&peer);
        if (!client.valid()) {
            // Out of descriptors: the pending connection stays queued; wait instead of spinning on it.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::unique_lock lock(mutex_);
        if (static_cast<int>(open_.size()) >= kMaxClients) {
            lock.unlock();
            logLine(peer + " refused: " + std::to_string(kMaxClients) + " clients already connected");
            continue;
        }
        int id = nextId_++;
        open_[id] = client.fd();
        lock.unlock();
        try {
            std::thread(&HeadOfficeServer::serve, this, std::move(client), peer, id).detach();
        } catch (const std::system_error& e) {
            // The thread never started; the socket it was given is closed with it.
            std::lock_guard relock(mutex_);
            open_.erase(id);
            logLine(peer + " refused: no thread (" + e.what() + ")");
        }
    }
    listener_.close();
    std::unique_lock lock(mutex_);
    for (auto& [id, fd] : open_)
        ::shutdown(fd, SHUT_RDWR);
    return allDone_.wait_for(lock, std::chrono::seconds(5), [this] { return open_.empty(); });
}

void HeadOfficeServer::serve(Socket socket, std::string peer, int id) {
    ClientSession(socket, peer, settings_).run();
    std::lock_guard lock(mutex_);
    // Closed under the lock, so a stop never shuts down a descriptor number that was reused.
    socket.close();
    open_.erase(id);
    if (open_.empty())
        allDone_.notify_all();
}

} // namespace rozpisky::server

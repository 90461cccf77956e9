// One running instance per user: an exclusive lock on the file "RozpiskyPDA" in the runtime directory, and the
// wake-up (message 1025) that a second start sends over the local socket "Rozpisky" beside it.
#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

class QLocalServer;

namespace rozpisky {

// The lock is taken in the constructor and held for the object's life (the first instance keeps the object for
// the whole run); the kernel releases it when the process ends in any way, so an instance that crashed or was
// killed leaves no stale lock behind. The lock file descriptor is not inherited by child processes.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The number of the wake-up message a second start sends (the first user message number plus 1).
    static constexpr int kWakeUpMessage = 1025;
    static constexpr const char* kLockName = "RozpiskyPDA";
    static constexpr const char* kServerName = "Rozpisky";

    // The per-user directory of the lock and the socket: $XDG_RUNTIME_DIR when it names an absolute directory,
    // else "/tmp/rozpisky-<uid>", created with mode 0700 when missing. Throws std::runtime_error when that
    // directory is not a real directory owned by this user and closed to others (it is not used then).
    static std::filesystem::path runtimeDirectory();

    // Tries to take the lock in runtimeDir. Any failure (directory unusable, lock file not openable, lock held
    // by a running instance) makes this a second instance.
    explicit SingleInstance(const std::filesystem::path& runtimeDir);
    // The guard of the default runtime directory; a directory that cannot be used makes a second instance.
    SingleInstance();
    ~SingleInstance() override;

    // True when this process holds the lock.
    bool isFirstInstance() const { return lockFd_ >= 0; }

    // First instance only: listens on the per-user socket for wake-ups; each one received emits wakeUp().
    // Returns false when the socket cannot be set up (the program runs on without wake-ups).
    bool listen();

    // Second start: connects to the running instance's socket and sends the wake-up, waiting at most
    // timeoutMs for the connection and the delivery. False when no instance listens (the start ends all the
    // same). Works without an event loop.
    bool wakeRunningInstance(int timeoutMs = 2000) const;

    const std::filesystem::path& directory() const { return dir_; }
    std::filesystem::path serverPath() const { return dir_ / kServerName; }

signals:
    // A second start asked this instance to come to the front.
    void wakeUp();

private:
    void acquire();
    void readConnection();

    std::filesystem::path dir_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr; // child of this object
};

} // namespace rozpisky

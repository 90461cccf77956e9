// One running instance per user: an exclusive lock on the file "RozpiskyPDA" in the runtime directory, and the
// wake-up (message 1025) that a second start sends over the local socket "Rozpisky" beside it.
#include "shell/ui/SingleInstance.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rozpisky {

namespace {

// The wake-up on the wire: the message number and its two parameters, one line of text.
QByteArray wakeUpLine() {
    return QByteArray::number(SingleInstance::kWakeUpMessage) + " 0 0\n";
}

} // namespace

std::filesystem::path SingleInstance::runtimeDirectory() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        const std::filesystem::path dir(xdg);
        std::error_code ec;
        if (dir.is_absolute() && std::filesystem::is_directory(dir, ec))
            return dir;
    }
    // A private directory in /tmp: another user must not be able to place or replace our lock or socket.
    const std::filesystem::path dir = "/tmp/rozpisky-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + dir.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine " + dir.string() + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        throw std::runtime_error(dir.string() + " is not a private directory of this user");
    return dir;
}

SingleInstance::SingleInstance(const std::filesystem::path& runtimeDir) : dir_(runtimeDir) {
    acquire();
}

SingleInstance::SingleInstance() {
    try {
        dir_ = runtimeDirectory();
    } catch (const std::exception&) {
        return; // no usable directory: counts as a running instance
    }
    acquire();
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void SingleInstance::acquire() {
    const std::filesystem::path lockFile = dir_ / kLockName;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;
}

bool SingleInstance::listen() {
    if (!isFirstInstance())
        return false;
    if (server_)
        return server_->isListening();
    const QString path = QString::fromStdString(serverPath().string());
    // Holding the lock means no other instance listens here: a socket file left by a killed one is stale.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return server_->listen(path);
}

void SingleInstance::readConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        auto take = [this, socket, received] {
            received->append(socket->readAll());
            qsizetype end;
            while ((end = received->indexOf('\n')) >= 0) {
                const QByteArray line = received->left(end).trimmed();
                received->remove(0, end + 1);
                const QList<QByteArray> parts = line.split(' ');
                if (!parts.isEmpty() && parts.front() == QByteArray::number(kWakeUpMessage))
                    emit wakeUp();
            }
            if (received->size() > 1024)
                received->clear(); // not our protocol; keep nothing unbounded
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            take();
    }
}

bool SingleInstance::wakeRunningInstance(int timeoutMs) const {
    if (dir_.empty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(serverPath().string()));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(wakeUpLine());
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace rozpisky

// Opens, feeds and closes the printer connection of the stand-in libraries.
#include "PrinterLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

namespace rozpisky::devices {

namespace {

// Exactly strlen(prefix) bytes are compared, so a shorter text fails at its own NUL.
bool startsWith(const char* text, const char* prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Only the listed rates map to termios constants; any other rate sets *known to false and returns
// B0, and openSerial then refuses it.
speed_t speedFor(long baud, bool* known) {
    *known = true;
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        *known = false;
        return B0;
    }
}

// Connects `fd` to `address`, waiting at most `timeoutMs`.
bool connectWithin(int fd, const sockaddr* address, socklen_t length, long timeoutMs) {
    // The socket becomes non-blocking so that poll can bound the connect. The old flags are
    // restored at the end, so later sends block again, limited by SO_SNDTIMEO.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    int rc = connect(fd, address, length);
    // EINPROGRESS means the connect is under way; any other error fails at once, and an immediate
    // success skips the wait.
    if (rc < 0 && errno != EINPROGRESS)
        return false;
    if (rc < 0) {
        pollfd p{fd, POLLOUT, 0};
        // A poll that a signal interrupts is repeated with the full timeout again.
        do
            rc = poll(&p, 1, static_cast<int>(timeoutMs));
        while (rc < 0 && errno == EINTR);
        // rc 0 is the time-out. A writable socket does not by itself mean success, so SO_ERROR is
        // read for the outcome of the connect.
        if (rc <= 0)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0 || error != 0)
            return false;
    }
    return fcntl(fd, F_SETFL, flags) == 0;
}

} // namespace

// The prefixes are case-sensitive: "tcp:printer:9100" hands "printer:9100" to openTcp, and a text
// without a prefix is taken as a serial device path.
bool PrinterLink::openDevice(const char* device, long baud, long timeoutMs) {
    if (startsWith(device, "tcp:"))
        return openTcp(device + 4, timeoutMs);
    if (startsWith(device, "file:"))
        return openFile(device + 5);
    return openSerial(device, baud);
}

bool PrinterLink::openFile(const char* path) {
    close();
    if (path[0] == '\0')
        return false;
    // O_APPEND keeps what earlier prints wrote; 0644 is the mode of a new file before the umask
    // applies.
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    socket_ = false;
    return fd_ >= 0;
}

bool PrinterLink::openTcp(const char* hostPort, long timeoutMs) {
    close();
    // The last colon splits the host from the port, so a bracketed IPv6 address keeps its own
    // colons: "[fe80::1]:9100" gives the host "fe80::1" and the port "9100".
    const char* colon = strrchr(hostPort, ':');
    if (!colon || colon == hostPort || colon[1] == '\0')
        return false;
    char host[256];
    const char* hb = hostPort;
    const char* he = colon;
    if (*hb == '[' && he[-1] == ']') {
        ++hb;
        --he;
    }
    size_t hostLength = static_cast<size_t>(he - hb);
    if (hostLength == 0 || hostLength >= sizeof host)
        return false;
    memcpy(host, hb, hostLength);
    host[hostLength] = '\0';

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With AI_NUMERICSERV the port must be digits; a service name makes the lookup fail.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, colon + 1, &hints, &found) != 0)
        return false;
    // Addresses are tried in resolver order; the first that connects in time is kept, and each
    // failed socket is closed before the next try.
    for (addrinfo* a = found; a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (connectWithin(fd, a->ai_addr, a->ai_addrlen, timeoutMs)) {
            timeval limit{};
            // timeoutMs 2500 gives 2 s and 500000 µs; the results of both setsockopt calls are not
            // checked.
            limit.tv_sec = timeoutMs / 1000;
            limit.tv_usec = (timeoutMs % 1000) * 1000;
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fd_ = fd;
            socket_ = true;
            break;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return fd_ >= 0;
}

bool PrinterLink::openSerial(const char* path, long baud) {
    close();
    bool known = true;
    // Baud 0 skips speedFor and leaves the device's speed alone, since the cfset calls below are
    // skipped for 0.
    speed_t speed = baud == 0 ? B0 : speedFor(baud, &known);
    if (!known || path[0] == '\0')
        return false;
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A path that is not a terminal, such as a plain file or a pipe, is written as is, without
    // termios setup.
    if (isatty(fd)) {
        termios mode{};
        if (tcgetattr(fd, &mode) != 0) {
            ::close(fd);
            return false;
        }
        cfmakeraw(&mode);
        // CLOCAL ignores the modem control lines, so writes do not wait for carrier detect; CREAD
        // turns the receiver on.
        mode.c_cflag |= CLOCAL | CREAD;
        if (baud != 0 && (cfsetispeed(&mode, speed) != 0 || cfsetospeed(&mode, speed) != 0)) {
            ::close(fd);
            return false;
        }
        if (tcsetattr(fd, TCSANOW, &mode) != 0) {
            ::close(fd);
            return false;
        }
    }
    fd_ = fd;
    socket_ = false;
    return true;
}

bool PrinterLink::write(const void* bytes, size_t count) {
    if (fd_ < 0)
        return false;
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE; a send that
        // times out also returns -1.
        ssize_t sent = socket_ ? send(fd_, next, count, MSG_NOSIGNAL) : ::write(fd_, next, count);
        if (sent < 0 && errno == EINTR)
            continue;
        // Closing here makes isOpen report false after any failed or zero-length write.
        if (sent <= 0) {
            close();
            return false;
        }
        next += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

// The link is reset to its closed state even when nothing was open, so close can be called any
// number of times.
void PrinterLink::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    socket_ = false;
}

} // namespace rozpisky::devices

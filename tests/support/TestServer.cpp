// Starting, watching and stopping a real rozpisky-server for tests.
#include "TestServer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rozpisky::test {

namespace fs = std::filesystem;

// Writes DIR/users as one "user:password" line per pair and creates outbox and inbox before the
// fork, so the server finds its data directory complete from its first moment.
TestServer::TestServer(const std::string& program, Options options) {
    std::string users;
    for (const auto& [user, password] : options.users)
        users += user + ":" + password + "\n";
    auto usersFile = dir_.write("users", users);
    ::chmod(usersFile.c_str(), options.usersMode);
    fs::create_directories(outbox());
    fs::create_directories(inbox());

    // Port 0 lets the system pick a free port. The server reports that port on standard output,
    // which is the only way this object learns it.
    std::vector<std::string> args = {program, "--data", dir_.path().string(), "--listen", "127.0.0.1", "--port", "0"};
    if (options.idleTimeoutSeconds > 0)
        args.insert(args.end(), {"--idle-timeout", std::to_string(options.idleTimeoutSeconds)});
    if (options.maxUpload > 0)
        args.insert(args.end(), {"--max-upload", std::to_string(options.maxUpload)});
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string logPath = dir_.file("server.log").string();

    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the exec'd program. In the child, dup2 makes a new
    // descriptor 1 without that flag, so only standard output survives execv.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // This branch runs only in the child. If the log cannot be opened, standard error stays
    // inherited. Exit code 127 marks a failed execv, after which the empty pipe makes the start
    // fail below.
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        int err = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);

    // The first line is "listening on 127.0.0.1:PORT".
    std::string line;
    // The parent's write end is closed, so read returns 0 once the child exits and the loop ends
    // early instead of waiting out the 10 seconds. The 100 ms poll slices let the deadline be
    // checked.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
        // The destructor does not run when the constructor throws, so the child is stopped here or
        // it would outlive the test.
        stop(std::chrono::seconds(2));
        throw std::runtime_error("rozpisky-server did not start (" + program + "): " + line + log());
    }
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

TestServer::~TestServer() {
    if (pid_ > 0)
        stop();
}

TConnectInfo TestServer::connectInfo(const std::string& user, const std::string& password) const {
    TConnectInfo info;
    info.Firma = "Test";
    info.IPAdresa = "127.0.0.1";
    info.Port = std::to_string(port_);
    info.Uzivatel = user;
    info.Heslo = password;
    return info;
}

void TestServer::offer(const std::string& name, const std::string& bytes) const {
    dir_.write("outbox/" + name, bytes);
}

std::vector<std::string> TestServer::inboxNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(inbox()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns an empty string when the child never created server.log.
std::string TestServer::log() const {
    std::error_code ec;
    if (!fs::exists(dir_.file("server.log"), ec))
        return {};
    return TempDir::read(dir_.file("server.log"));
}

bool TestServer::running() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. Once it returns the pid, the child is
    // reaped, so its status is kept and pid_ is cleared so that stop and the destructor do not
    // signal a reaped pid.
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        pid_ = -1;
        return false;
    }
    return true;
}

// Reads /proc, which Linux provides. Any error while opening or stepping through /proc/PID/fd ends
// the count, so an unreadable directory gives 0.
int TestServer::openDescriptors() const {
    int count = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

int TestServer::stop(std::chrono::milliseconds timeout, int signal) {
    // If running or an earlier stop already reaped the child, the saved status is returned again.
    if (pid_ <= 0)
        return status_;
    ::kill(pid_, signal);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 20 ms, so the default 10 s allows about 500 checks before the hard kill.
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            status_ = status;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // After SIGKILL, the blocking waitpid reaps the child. Its status is discarded and -1 is
    // recorded instead.
    pid_ = -1;
    status_ = -1;
    return -1;
}

} // namespace rozpisky::test

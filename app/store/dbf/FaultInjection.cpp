// Counts the table file layer's operations and injects the failures and kills that tests ask for.
#include "FaultInjection.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace rozpisky::dbf {

namespace {

// Process-wide fault state; the numbers are atomics so that before() can count and read them from
// any thread. A killAt or failAt of 0 means that fault is off.
struct Faults {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> killAt{0};
    std::atomic<std::uint64_t> failAt{0};
    std::atomic<int> error{EIO};
    std::atomic<bool> onward{false};
    // Set only by configureFromEnvironment(); read by writeCountFile() at exit.
    std::string countFile;
};

// A function-local static is built on first use, so the hook works even when called during another
// object's static initialisation.
Faults& faults() {
    static Faults f;
    return f;
}

std::once_flag environmentRead;

// Registered with atexit, so it runs only on a normal exit: a SIGKILL from the kill point writes
// no count.
void writeCountFile() {
    const Faults& f = faults();
    if (f.countFile.empty())
        return;
    if (std::FILE* out = std::fopen(f.countFile.c_str(), "w")) {
        std::fprintf(out, "%llu\n", static_cast<unsigned long long>(f.count.load()));
        std::fclose(out);
    }
}

// Unset or empty gives 0, which leaves the fault off. Text with anything after the digits, an
// out-of-range value (ERANGE) or a leading '-' throws; for example "12x" and "-1" both throw.
std::uint64_t numberFrom(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] == '-')
        throw std::invalid_argument(std::string(name) + " is not a whole number: " + text);
    return n;
}

// Accepts the names EIO, ENOSPC and EDQUOT, or a positive decimal number; unset or empty gives
// EIO, and "0" or "-5" throws.
int errorFrom(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return EIO;
    const std::string s = text;
    if (s == "EIO")
        return EIO;
    if (s == "ENOSPC")
        return ENOSPC;
    if (s == "EDQUOT")
        return EDQUOT;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n <= 0)
        throw std::invalid_argument(std::string(name) + " is not an error name or number: " + text);
    return static_cast<int>(n);
}

void readEnvironmentOnce() {
    std::call_once(environmentRead, [] {
        try {
            FaultInjection::configureFromEnvironment();
        } catch (const std::exception& e) {
            // A test set the variables wrongly: say so loudly rather than run without the fault it wanted.
            std::fprintf(stderr, "%s\n", e.what());
            std::abort();
        }
    });
}

} // namespace

// All four values are parsed before any is stored, so a throw leaves the earlier faults in place.
void FaultInjection::configureFromEnvironment() {
    Faults& f = faults();
    const std::uint64_t kill = numberFrom("ROZPISKY_FAULT_KILL_AT");
    const std::uint64_t fail = numberFrom("ROZPISKY_FAULT_FAIL_AT");
    const int error = errorFrom("ROZPISKY_FAULT_ERRNO");
    const bool onward = numberFrom("ROZPISKY_FAULT_FAIL_ONWARD") != 0;
    f.killAt = kill;
    f.failAt = fail;
    f.error = error;
    f.onward = onward;
    const char* countFile = std::getenv("ROZPISKY_FAULT_COUNT_FILE");
    if (countFile != nullptr && *countFile != '\0') {
        // atexit is registered only when no count file was set before, so that the exit handler is
        // not added twice; a later call only changes the path.
        const bool first = f.countFile.empty();
        f.countFile = countFile;
        if (first)
            std::atexit(writeCountFile);
    }
}

// The count is raised before the checks, so the first operation is number 1. The kill is tested
// before the failure, so a kill and a failure at the same n kill. Example: with failAt 5 and
// onward, operations 5, 6, 7 and on all fail; without onward only operation 5 fails.
int FaultInjection::before(Op) {
    readEnvironmentOnce();
    Faults& f = faults();
    const std::uint64_t n = ++f.count;
    const std::uint64_t kill = f.killAt.load();
    if (kill != 0 && n == kill) {
        ::kill(::getpid(), SIGKILL);
        ::pause();
    }
    const std::uint64_t fail = f.failAt.load();
    if (fail != 0 && (n == fail || (f.onward && n > fail)))
        return f.error.load();
    return 0;
}

std::uint64_t FaultInjection::count() {
    return faults().count.load();
}

// The count file is not cleared, so the exit write still happens.
void FaultInjection::reset() {
    readEnvironmentOnce(); // so that a later first operation does not read the environment over the reset
    Faults& f = faults();
    f.count = 0;
    f.killAt = 0;
    f.failAt = 0;
    f.error = EIO;
    f.onward = false;
}

void FaultInjection::failAt(std::uint64_t n, int error, bool onward) {
    readEnvironmentOnce();
    Faults& f = faults();
    f.failAt = n;
    f.error = error;
    f.onward = onward;
}

void FaultInjection::killAt(std::uint64_t n) {
    readEnvironmentOnce();
    faults().killAt = n;
}

} // namespace rozpisky::dbf

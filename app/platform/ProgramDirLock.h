// The claim of one process on a program directory: an exclusive lock on the file "Rozpisky.lck" in it, held
// by the running program and by rozpisky-tool while they work on the directory's tables.
#pragma once

#include <filesystem>
#include <string>

namespace rozpisky {

// The lock is an exclusive flock on an open descriptor of the file, taken in the constructor and held for the
// object's life. The kernel releases it when the process ends in any way, so a killed holder never blocks the
// next one. While held, the file names its holder on one line: "<program> <process id>". The descriptor is not
// inherited by child processes. The file itself stays in the directory (removing it would let two processes
// lock two different files of the same name).
class ProgramDirLock {
public:
    static constexpr const char* kFileName = "Rozpisky.lck";

    enum class State {
        Held,       // this object holds the lock
        Busy,       // another process (or another open lock in this one) holds it
        Unavailable // the lock file cannot be opened (a missing or read-only directory)
    };

    // Tries once, without waiting. program names the holder in the file ("rozpisky", "rozpisky-tool").
    ProgramDirLock(const std::filesystem::path& programDir, const std::string& program);
    ~ProgramDirLock();
    ProgramDirLock(const ProgramDirLock&) = delete;
    ProgramDirLock& operator=(const ProgramDirLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Busy: the holder as the file names it ("rozpisky 4711"), empty when it cannot be read.
    const std::string& holder() const { return holder_; }
    // Unavailable: why the file could not be opened.
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    State state_ = State::Unavailable;
    std::string holder_;
    std::string error_;
    int fd_ = -1;
};

} // namespace rozpisky

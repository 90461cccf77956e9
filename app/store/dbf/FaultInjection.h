// Test-only hook of the table file layer: counts file operations and fails or kills the process at the Nth one.
#pragma once

#include <cstdint>
#include <string>

namespace rozpisky::dbf {

// Every write, sync, truncate, rename and removal the table file layer makes (table files, memo files, the
// rollback journal, the directory syncs) passes through before(). It counts them, 1-based, per process.
//
// TEST ONLY. Nothing in the program sets a fault; tests do, either through this API or, for a child
// process such as rozpisky-tool, through the environment (read once, at the first file operation):
//   ROZPISKY_FAULT_KILL_AT=N       the process sends itself SIGKILL just before operation N
//   ROZPISKY_FAULT_FAIL_AT=N       operation N fails without touching the file
//   ROZPISKY_FAULT_ERRNO=E         the error of the failed operation: EIO (default), ENOSPC or a number
//   ROZPISKY_FAULT_FAIL_ONWARD=1   every operation from N on fails (a disk that stays broken)
//   ROZPISKY_FAULT_COUNT_FILE=P    at a normal exit, the number of operations made is written to file P
// A failed operation reports the injected error exactly as the system call would (errno set, the caller
// throws its usual DbfError).
class FaultInjection {
public:
    enum class Op { Write, Sync, Truncate, Rename, Remove };

    // Called by the file layer just before the operation. Returns 0 to go on, or the errno to fail with.
    // Does not return when the kill point is reached.
    static int before(Op op);

    // Operations counted since the start or the last reset().
    static std::uint64_t count();
    // Clears the counter and every fault (the environment is not read again).
    static void reset();
    // Fails operation n (and every later one when `onward`) with `error`; 0 clears.
    static void failAt(std::uint64_t n, int error, bool onward = false);
    // Kills the process with SIGKILL just before operation n; 0 clears.
    static void killAt(std::uint64_t n);
    // Reads the ROZPISKY_FAULT_* variables now (replacing faults set before). Throws std::invalid_argument
    // for a value that is not a number or a known error name.
    static void configureFromEnvironment();
};

} // namespace rozpisky::dbf

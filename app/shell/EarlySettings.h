// The few options the program needs before its data module starts, read without changing any file.
#pragma once

#include <filesystem>

namespace rozpisky {

// Read before the window system is set up (the on-screen keyboard is chosen then); the data module reads
// the same files again at its start-up and reports what is wrong with them. Nothing here writes, logs or
// shows anything: a file that cannot be read counts as not there.
class EarlySettings {
public:
    // ZobrazitSWKBD as the start-up will find it: Rozpisky.cfg of programDir (its driver section, named by
    // IDRidice of Rozpisky.ini's [Connect], included) over the built-in default (on).
    static bool ZobrazitSWKBD(const std::filesystem::path& programDir);
};

} // namespace rozpisky

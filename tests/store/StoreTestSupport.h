// Helpers of the table set-up tests: running python3-dbfread over a file, raw header bytes, log inspection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rozpisky::test {

// Runs /usr/bin/python3 with a program (written to a file in dir) and one argument; returns stdout+stderr.
// Empty when python3 is missing.
std::string runPython(const std::filesystem::path& dir, const std::string& program, const std::string& argument);
// True when python3 with the dbfread module is there.
bool haveDbfread(const std::filesystem::path& dir);

std::uint8_t byteAt(const std::filesystem::path& file, std::uint64_t offset);

} // namespace rozpisky::test

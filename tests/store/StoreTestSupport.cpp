// Helpers of the table set-up tests: running python3-dbfread over a file, raw header bytes, log inspection.
#include "StoreTestSupport.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace rozpisky::test {

std::string runPython(const std::filesystem::path& dir, const std::string& program, const std::string& argument) {
    // Without the interpreter the result is empty, which haveDbfread and the callers' comparisons
    // treat as a failure or a skip.
    if (!std::filesystem::exists("/usr/bin/python3"))
        return {};
    const auto script = dir / "probe.py";
    std::ofstream(script) << program;
    // The script path and the argument are put in single quotes for the shell. 2>&1 puts Python's
    // error text into the returned output.
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + argument + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 4096> chunk{};
    // Reading continues until fread returns 0, at end of output or on error.
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    ::pclose(pipe);
    std::filesystem::remove(script);
    return out;
}

bool haveDbfread(const std::filesystem::path& dir) {
    // Only a successful import prints exactly "ok\n"; any traceback makes the comparison false.
    return runPython(dir, "import dbfread\nprint('ok')\n", "") == "ok\n";
}

std::uint8_t byteAt(const std::filesystem::path& file, std::uint64_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    char c = 0;
    // Seeking at or past the end makes get fail, so an offset beyond the file throws instead of
    // returning 0.
    if (!in.get(c))
        throw std::runtime_error("cannot read byte " + std::to_string(offset) + " of " + file.string());
    return static_cast<std::uint8_t>(c);
}

} // namespace rozpisky::test

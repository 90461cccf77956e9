// A temporary directory for one test.
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rozpisky::test {

// mkdtemp fills in the XXXXXX in place and creates the directory, so pattern holds the final path
// only once the call succeeds.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rozpisky-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Removal errors go into ignored, so the destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Creates any missing subdirectories of name first, truncates an existing file, and returns the
// full path written.
std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
    return p;
}

// Reads the whole file in binary, so NUL bytes and line endings come back unchanged.
std::string TempDir::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Copies only regular files at the top level of from, overwriting same-named files in to;
// subdirectories are skipped.
void TempDir::copyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace rozpisky::test

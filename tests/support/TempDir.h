// A temporary directory for one test, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace rozpisky::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file inside the directory.
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Writes bytes to a file inside the directory and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file inside the directory (or any path) as bytes.
    static std::string read(const std::filesystem::path& file);

    // Copies every regular file directly in `from` into `to`, replacing files of the same name.
    static void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    std::filesystem::path path_;
};

} // namespace rozpisky::test

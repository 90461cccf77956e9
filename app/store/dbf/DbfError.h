// The exception every dBase engine operation throws: a damaged, locked or unwritable table file, or a misuse.
#pragma once

#include <stdexcept>
#include <string>

namespace rozpisky::dbf {

// The text always names the file concerned: "<file>: <what went wrong>".
class DbfError : public std::runtime_error {
public:
    DbfError(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what), file_(file) {}

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

} // namespace rozpisky::dbf

// Initialisation files: "[Section]" lines and "Key=Value" lines, read and written as a whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rozpisky {

// An initialisation file held in memory. Section and key names are compared without regard to letter case;
// blanks around names and values are not part of them. Lines that are neither a section nor a key
// (comments starting with ";" or "#", blank lines, anything else) are kept as they are. A missing file
// reads as a file without keys. Changes stay in memory until save(), which replaces the file at once
// (a temporary file renamed over it) and keeps the line ends the file had (CR LF or LF; LF for a new file).
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    std::optional<std::string> read(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // The value as a decimal integer, or fallback when missing or not a number.
    int readInteger(const std::string& section, const std::string& key, int fallback) const;
    bool sectionExists(const std::string& section) const;
    // Names of the keys of a section in file order (as written in the file).
    std::vector<std::string> keys(const std::string& section) const;

    // Sets a key; a missing section is added at the end, a missing key at the end of its section.
    // Throws std::invalid_argument for a name holding "=", "[", "]" or a line break, or a value with a line break.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, int value);
    void deleteKey(const std::string& section, const std::string& key);
    // Adds an empty section when it is missing.
    void addSection(const std::string& section);
    void eraseSection(const std::string& section);

    // Writes the whole file at once, keeping the permissions of the file it replaces; throws
    // std::runtime_error when it cannot.
    void save() const;

private:
    struct Line {
        std::string text;    // the line as it stands in the file (without its line end)
        std::string section; // for a section line: its name
        std::string key;     // for a key line: its name
        std::string value;   // for a key line: its value
        enum Kind { Other, Section, Key } kind = Other;
    };
    // Index of the section line, or -1; key lines of a section run until the next section line.
    long findSection(const std::string& section) const;
    long findKey(const std::string& section, const std::string& key) const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool crlf_ = false;
    bool bom_ = false;
};

} // namespace rozpisky

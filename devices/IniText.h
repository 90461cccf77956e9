// A settings file of the vendor stand-ins held in memory: "[Section]" lines and "Key=Value" lines, read
// with libc only so the stand-in libraries depend on nothing else.
#pragma once

#include <cstddef>

namespace rozpisky::devices {

class IniText {
public:
    IniText() = default;
    ~IniText();
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    // Reads the whole file (replacing what was held). False when it cannot be read; the object is then empty.
    bool load(const char* path);
    void clear();
    bool loaded() const { return text_ != nullptr; }

    // Copies the value of `key` in `section` (both compared without regard to letter case, blanks around the
    // value removed) into `out` as a NUL-terminated text. False when the key is absent or the value does not
    // fit into `outSize` bytes with its NUL.
    bool get(const char* section, const char* key, char* out, size_t outSize) const;
    // The value as a decimal integer; false when absent or not a whole number.
    bool getInt(const char* section, const char* key, long* out) const;

private:
    char* text_ = nullptr;
    size_t size_ = 0;
};

} // namespace rozpisky::devices

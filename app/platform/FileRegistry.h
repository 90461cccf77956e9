// The registry stand-in: keys and values kept in "Registry.ini" in the program directory.
#pragma once

#include "platform/Registry.h"

#include <filesystem>

namespace rozpisky {

// Each key is one section named root + "\" + key path ("[HKEY_LOCAL_MACHINE\Software\Microsoft\Today]"),
// each value one "name=value" line. Every change is written to the file at once; the file is re-read on
// every call, so changes made by other programs are seen.
class FileRegistry : public Registry {
public:
    static constexpr const char* kFileName = "Registry.ini";

    explicit FileRegistry(const std::filesystem::path& programDir);

    bool keyExists(const std::string& root, const std::string& key) const override;
    std::optional<std::string> readValue(const std::string& root, const std::string& key,
                                         const std::string& name) const override;
    void writeValue(const std::string& root, const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool deleteValue(const std::string& root, const std::string& key, const std::string& name) override;
    // Creates an empty key.
    void createKey(const std::string& root, const std::string& key);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace rozpisky

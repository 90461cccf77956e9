// The registry stand-in over an initialisation file.
#include "platform/FileRegistry.h"

#include "store/config/IniFile.h"

namespace rozpisky {

namespace {
// Joins root and key with one backslash: ("Root", "A\B") names the section "Root\A\B".
std::string sectionOf(const std::string& root, const std::string& key) {
    return root + "\\" + key;
}
} // namespace

FileRegistry::FileRegistry(const std::filesystem::path& programDir) : path_(programDir / kFileName) {}

bool FileRegistry::keyExists(const std::string& root, const std::string& key) const {
    // Each call builds a new IniFile from path_, so FileRegistry keeps nothing between calls.
    return IniFile(path_).sectionExists(sectionOf(root, key));
}

std::optional<std::string> FileRegistry::readValue(const std::string& root, const std::string& key,
                                                   const std::string& name) const {
    return IniFile(path_).read(sectionOf(root, key), name);
}

void FileRegistry::writeValue(const std::string& root, const std::string& key, const std::string& name,
                              const std::string& value) {
    IniFile ini(path_);
    ini.writeString(sectionOf(root, key), name, value);
    // Written to disk before returning.
    ini.save();
}

bool FileRegistry::deleteValue(const std::string& root, const std::string& key, const std::string& name) {
    IniFile ini(path_);
    // An absent value returns false and leaves the file unwritten.
    if (!ini.read(sectionOf(root, key), name))
        return false;
    ini.deleteKey(sectionOf(root, key), name);
    ini.save();
    return true;
}

void FileRegistry::createKey(const std::string& root, const std::string& key) {
    IniFile ini(path_);
    // An existing key is left as it is, and the file is not rewritten.
    if (ini.sectionExists(sectionOf(root, key)))
        return;
    ini.addSection(sectionOf(root, key));
    ini.save();
}

} // namespace rozpisky

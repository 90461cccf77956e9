// Reading options from Rozpisky.ini and Rozpisky.cfg before the start-up, with no side effect on either.
#include "shell/EarlySettings.h"

#include "platform/FormatSettings.h"
#include "platform/Registry.h"
#include "store/config/ConfigReader.h"
#include "store/config/IniFile.h"
#include "store/config/Konfigurace.h"

#include <fstream>
#include <iterator>
#include <string>

namespace rozpisky {

namespace {

// The configuration's registry action must not run before the start-up: this registry has no keys and
// changes nothing.
class NoRegistry : public Registry {
public:
    bool keyExists(const std::string&, const std::string&) const override { return false; }
    std::optional<std::string> readValue(const std::string&, const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    void writeValue(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    bool deleteValue(const std::string&, const std::string&, const std::string&) override { return false; }
};

// Rozpisky.cfg is small (a few kilobytes); anything far larger is not read here.
constexpr std::uintmax_t kMaxBytes = 16 * 1024 * 1024;

} // namespace

bool EarlySettings::ZobrazitSWKBD(const std::filesystem::path& programDir) {
    Konfigurace k;
    try {
        std::string idRidice;
        if (std::filesystem::exists(programDir / "Rozpisky.ini"))
            idRidice = IniFile(programDir / "Rozpisky.ini").readString("Connect", "IDRidice", "");
        const std::filesystem::path cfg = programDir / ConfigReader::kFileName;
        if (!std::filesystem::exists(cfg) || std::filesystem::file_size(cfg) > kMaxBytes)
            return k.ZobrazitSWKBD;
        std::ifstream in(cfg, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        NoRegistry registry;
        const FormatSettings fs;
        ConfigReader(k, registry, fs, idRidice).nactiText(bytes);
    } catch (const std::exception&) {
        return Konfigurace{}.ZobrazitSWKBD; // the start-up reports the file
    }
    return k.ZobrazitSWKBD;
}

} // namespace rozpisky

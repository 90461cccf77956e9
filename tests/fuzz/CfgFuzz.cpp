// Fuzz target of the Rozpisky.cfg reader: any bytes either read into the options or raise ConfigError.
#include "store/config/ConfigReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// A registry held in memory, so the VymazatRegistry action touches no file.
class MemoryRegistry : public rozpisky::Registry {
public:
    bool keyExists(const std::string& root, const std::string& key) const override {
        return values_.count(root + "\\" + key) > 0;
    }
    std::optional<std::string> readValue(const std::string& root, const std::string& key,
                                         const std::string& name) const override {
        auto k = values_.find(root + "\\" + key);
        if (k == values_.end())
            return std::nullopt;
        auto v = k->second.find(name);
        return v == k->second.end() ? std::nullopt : std::optional<std::string>(v->second);
    }
    void writeValue(const std::string& root, const std::string& key, const std::string& name,
                    const std::string& value) override {
        values_[root + "\\" + key][name] = value;
    }
    bool deleteValue(const std::string& root, const std::string& key, const std::string& name) override {
        auto k = values_.find(root + "\\" + key);
        return k != values_.end() && k->second.erase(name) > 0;
    }

private:
    std::map<std::string, std::map<std::string, std::string>> values_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rozpisky::Konfigurace k;
    MemoryRegistry registry;
    registry.writeValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD", "1");
    rozpisky::FormatSettings fs;
    rozpisky::ConfigReader reader(k, registry, fs, "R7");
    try {
        reader.nactiText(bytes);
    } catch (const rozpisky::ConfigError& e) {
        if (e.line < 1 || e.column < 1)
            std::abort(); // a position is always given
        return 0;
    }
    // A read file always leaves the current company in the list.
    bool hasCurrent = false;
    for (const auto& f : k.Firmy)
        hasCurrent = hasCurrent || f.ID == 0;
    if (!hasCurrent)
        std::abort();
    return 0;
}

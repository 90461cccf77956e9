// The system registry as the application uses it: keys under a root, named text values in a key.
#pragma once

#include <optional>
#include <string>

namespace rozpisky {

// Roots are named as on the original platform ("HKEY_LOCAL_MACHINE"); key paths use "\" between levels
// ("Software\Microsoft\Today"). Names are compared without regard to letter case.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool keyExists(const std::string& root, const std::string& key) const = 0;
    virtual std::optional<std::string> readValue(const std::string& root, const std::string& key,
                                                 const std::string& name) const = 0;
    // Creates the key when it is missing.
    virtual void writeValue(const std::string& root, const std::string& key, const std::string& name,
                            const std::string& value) = 0;
    // Returns true when the value existed and was deleted.
    virtual bool deleteValue(const std::string& root, const std::string& key, const std::string& name) = 0;
};

} // namespace rozpisky

// Protection of passwords kept in configuration files: AES-256-GCM under a per-device key file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rozpisky {

// Stored form of a protected value: "enc:" + base64(nonce[12] | ciphertext | tag[16]), encrypted with
// AES-256-GCM under the 32-byte key in the file "Rozpisky.key" in the program directory (mode 0600,
// created with fresh random bytes by the first protect()). A value without the prefix is a clear value
// written by hand or by another tool and is taken as it is. A key file that is lost or damaged makes the
// values protected under it unreadable; the start-up then treats such a password as not set (tryReveal), and
// the next protect() sets the damaged key file aside as "Rozpisky.key.bak" and makes a new one.
class PasswordProtection {
public:
    static constexpr const char* kKeyFileName = "Rozpisky.key";
    static constexpr const char* kPrefix = "enc:";
    static constexpr const char* kDamagedKeyFileName = "Rozpisky.key.bak";

    explicit PasswordProtection(std::filesystem::path programDir);

    // The stored form of a clear value; the empty value stays empty (nothing to protect). Creates the key
    // file when it is missing; a key file of the wrong size is renamed to kDamagedKeyFileName (replacing an
    // older one) and a new key is made. Throws std::runtime_error when the key file cannot be made or read.
    std::string protect(const std::string& clear) const;
    // The clear value of a stored form. Throws std::runtime_error when a protected value cannot be opened
    // (missing or different key file, damaged value).
    std::string reveal(const std::string& stored) const;
    // reveal, with nothing instead of the error when a protected value cannot be opened.
    std::optional<std::string> tryReveal(const std::string& stored) const;

    static bool isProtected(const std::string& stored);
    std::filesystem::path keyFile() const { return programDir_ / kKeyFileName; }

private:
    std::string loadKey(bool create) const;
    std::filesystem::path programDir_;
};

} // namespace rozpisky

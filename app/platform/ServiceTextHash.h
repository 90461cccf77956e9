// Salted SHA-256 hashes of service texts, so the texts themselves are stored nowhere.
#pragma once

#include <string>

namespace rozpisky {

// Stored form: "sha256:" + salt in hex + ":" + SHA-256(salt bytes | text) in hex.
class ServiceTextHash {
public:
    // A new stored form with a fresh random 16-byte salt.
    static std::string make(const std::string& text);
    // The stored form for a given salt (bytes); for tests and reproducible files.
    static std::string makeWithSalt(const std::string& text, const std::string& salt);
    // True when stored is a well-formed hash of text. A malformed or empty stored form never matches.
    static bool verify(const std::string& stored, const std::string& text);
};

} // namespace rozpisky

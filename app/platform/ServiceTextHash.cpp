// Making and checking salted SHA-256 hashes with OpenSSL.
#include "platform/ServiceTextHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace rozpisky {

namespace {

// Stored forms start with this; verify skips it with sizeof kPrefix - 1, that is 7 characters.
constexpr char kPrefix[] = "sha256:";

// Each byte becomes two lower-case digits, high nibble first: byte 0xA7 gives "a7", so the output
// is twice the input length.
std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts digits in either case and rejects an odd length or any other character; e.g. "A7" gives
// the byte 0xA7, while "a" and "g0" give false.
bool fromHex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = hex[k];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        bytes += static_cast<char>(v);
    }
    return true;
}

std::string sha256(const std::string& salt, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Salt and text go into one digest one after the other, so the result is SHA-256 of the salt
    // followed by the text, 32 bytes long.
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
              EVP_DigestUpdate(ctx, text.data(), text.size()) == 1 && EVP_DigestFinal_ex(ctx, digest, &size) == 1;
    // The context is freed before the throw below, so a failed step does not keep it.
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

} // namespace

std::string ServiceTextHash::make(const std::string& text) {
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw std::runtime_error("cannot generate a salt");
    // 16 random bytes become 32 hex digits, so a made form is 7 + 32 + 1 + 64 = 104 characters
    // long.
    return makeWithSalt(text, std::string(reinterpret_cast<const char*>(salt), sizeof salt));
}

std::string ServiceTextHash::makeWithSalt(const std::string& text, const std::string& salt) {
    return kPrefix + toHex(salt) + ":" + toHex(sha256(salt, text));
}

bool ServiceTextHash::verify(const std::string& stored, const std::string& text) {
    if (stored.rfind(kPrefix, 0) != 0)
        return false;
    std::string rest = stored.substr(sizeof kPrefix - 1);
    size_t colon = rest.find(':');
    std::string salt, expected;
    // The split is at the first colon after the prefix; the salt may be of any non-empty length,
    // but the hash part must decode to exactly 32 bytes or nothing matches.
    if (colon == std::string::npos || !fromHex(rest.substr(0, colon), salt) || salt.empty() ||
        !fromHex(rest.substr(colon + 1), expected) || expected.size() != 32)
        return false;
    std::string actual = sha256(salt, text);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; actual is also 32 bytes, so
    // both sides cover the compared length.
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

} // namespace rozpisky

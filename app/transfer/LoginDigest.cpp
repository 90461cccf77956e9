// Login string and MD5 digest of the challenge login (OpenSSL EVP_md5).
#include "transfer/LoginDigest.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace rozpisky {

namespace {

// Inserts what before character position (counted from 1) of text, clamping the position to the text.
void insertAt(std::string& text, long position, std::string_view what) {
    long index = position - 1;
    if (index < 0)
        index = 0;
    if (index > static_cast<long>(text.size()))
        index = static_cast<long>(text.size());
    text.insert(static_cast<std::size_t>(index), what);
}

} // namespace

std::string SestavitLoginRetezec(std::string_view challenge, std::string_view user, std::string_view password) {
    std::string s(challenge);
    insertAt(s, static_cast<long>(challenge.size()) - 4, password);
    insertAt(s, 5, user);
    return s;
}

std::array<unsigned char, 16> Md5(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 digest failed");
    return digest;
}

std::string OdpovedNaVyzvu(std::string_view challenge, std::string_view user, std::string_view password) {
    auto digest = Md5(SestavitLoginRetezec(challenge, user, password));
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

} // namespace rozpisky

// AES-256-GCM protection of stored passwords with OpenSSL.
#include "platform/PasswordProtection.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace rozpisky {

namespace {

// The AES-256 key length; loadKey accepts only a key file of exactly this many bytes.
constexpr size_t kKeySize = 32;
// The GCM nonce length, set explicitly in both protect and reveal and stored at the front of every
// blob.
constexpr size_t kNonceSize = 12;
// The GCM tag length, stored at the end of every blob, so a blob of nonce and tag alone is 28
// bytes.
constexpr size_t kTagSize = 16;
// Binds a stored value to its purpose, so a value copied from another kind of secret does not open.
constexpr char kAad[] = "Rozpisky password";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// EVP_EncodeBlock writes 4 characters for every 3 input bytes plus a terminating NUL, hence the
// extra byte. For example, 5 bytes allocate 9 characters, n comes back as 8, and the resize drops
// the NUL.
std::string base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// EVP_DecodeBlock does not remove padding: it yields 3 bytes for every 4 characters, pad positions
// included. An empty text is refused here, and text.back() below relies on that.
std::string base64Decode(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0)
        throw std::runtime_error("protected password is damaged");
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        throw std::runtime_error("protected password is damaged");
    // Up to two trailing '=' are counted and cut off the decoded length. For example, 12
    // characters ending in "==" decode to n = 9, padding is 2, and 7 bytes remain.
    size_t padding = (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

} // namespace

PasswordProtection::PasswordProtection(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

// This is a prefix test only: rfind from position 0 looks at nothing but the start.
bool PasswordProtection::isProtected(const std::string& stored) {
    return stored.rfind(kPrefix, 0) == 0;
}

// With create = true (from protect) a missing file is made and a wrong-sized one is replaced. With
// create = false (from reveal) both cases throw.
std::string PasswordProtection::loadKey(bool create) const {
    const std::string path = keyFile().string();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only protect sets a wrong-sized file aside. In reveal such a file reaches the read below and
    // is reported as damaged.
    if (fd >= 0 && create) {
        // A key file of the wrong size opens nothing: keep it aside and start a new key.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size != static_cast<off_t>(kKeySize)) {
            ::close(fd);
            fd = -1;
            const std::string aside = (programDir_ / kDamagedKeyFileName).string();
            if (::rename(path.c_str(), aside.c_str()) != 0)
                throw std::runtime_error("cannot set aside the damaged " + path + ": " + std::strerror(errno));
            // Pretending the file was never there sends control into the creation branch below.
            errno = ENOENT;
        }
    }
    // If open failed for any reason other than a missing file, nothing is created, and the throw
    // below reports that errno.
    if (fd < 0 && errno == ENOENT && create) {
        unsigned char key[kKeySize];
        if (RAND_bytes(key, sizeof key) != 1)
            throw std::runtime_error("cannot generate a key for " + path);
        // O_EXCL keeps two racing processes from overwriting each other's key. Mode 0600 limits
        // the key file to its owner.
        int wfd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (wfd >= 0) {
            // fsync makes the key durable before any value protected under it can be stored.
            bool ok = ::write(wfd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(wfd) == 0;
            ::close(wfd);
            if (!ok) {
                ::unlink(path.c_str());
                throw std::runtime_error("cannot write " + path);
            }
        } else if (errno != EEXIST) { // EEXIST: made meanwhile by another process; read that one
            throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
        }
        // Reopening means the key used is the one on disk, even when another process wrote it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    // Asking for one byte more than kKeySize catches a longer file: n would be 33 and fail the
    // check.
    std::string key(kKeySize + 1, '\0');
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(kKeySize))
        throw std::runtime_error("key file " + path + " is damaged");
    key.resize(kKeySize);
    return key;
}

std::string PasswordProtection::protect(const std::string& clear) const {
    // An empty value never touches the key file.
    if (clear.empty())
        return {};
    const std::string key = loadKey(true);
    // A fresh random nonce per call makes two protections of the same password differ.
    unsigned char nonce[kNonceSize];
    if (RAND_bytes(nonce, sizeof nonce) != 1)
        throw std::runtime_error("cannot generate a nonce");
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM output is as long as its input; the extra 16 bytes are spare room.
    std::string cipher(clear.size() + 16, '\0');
    int len = 0, total = 0;
    unsigned char tag[kTagSize];
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // The order matters: choose the cipher, set the IV length, then give key and nonce. The AAD
    // goes in next with a null output and before the clear text; sizeof kAad - 1 leaves out its
    // NUL.
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad), sizeof kAad - 1) ==
            1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
                          reinterpret_cast<const unsigned char*>(clear.data()), static_cast<int>(clear.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) == 1;
    total += len;
    // The tag can be read only after EncryptFinal.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    if (!ok)
        throw std::runtime_error("cannot protect the password");
    cipher.resize(static_cast<size_t>(total));
    // The layout is nonce | ciphertext | tag. For example, an 8-byte password gives 36 bytes, 48
    // base64 characters, and 52 characters with the prefix.
    std::string blob(reinterpret_cast<const char*>(nonce), kNonceSize);
    blob += cipher;
    blob.append(reinterpret_cast<const char*>(tag), kTagSize);
    return kPrefix + base64Encode(blob);
}

// Only std::runtime_error is turned into nullopt. loadKey, base64Decode and reveal report all
// their failures with that type.
std::optional<std::string> PasswordProtection::tryReveal(const std::string& stored) const {
    try {
        return reveal(stored);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

std::string PasswordProtection::reveal(const std::string& stored) const {
    // An unprefixed value is returned as it is, and the key file is not read.
    if (!isProtected(stored))
        return stored;
    const std::string blob = base64Decode(stored.substr(std::strlen(kPrefix)));
    // A blob shorter than 28 bytes cannot hold a nonce and a tag. Exactly 28 bytes stands for an
    // empty ciphertext.
    if (blob.size() < kNonceSize + kTagSize)
        throw std::runtime_error("protected password is damaged");
    // reveal never creates or renames the key file; a missing key file throws.
    const std::string key = loadKey(false);
    const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data());
    const size_t cipherSize = blob.size() - kNonceSize - kTagSize;
    const auto* cipher = nonce + kNonceSize;
    // The tag is the last 16 bytes of the blob.
    std::string tag = blob.substr(kNonceSize + cipherSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string clear(cipherSize + 16, '\0');
    int len = 0, total = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // These steps mirror protect, including the same AAD, so the tag matches only for a value made
    // by protect under this key.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                                sizeof kAad - 1) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len, cipher,
                                static_cast<int>(cipherSize)) == 1;
    total = len;
    // The tag must be set before DecryptFinal, which verifies it and fails on a wrong key or any
    // altered byte.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + total, &len) == 1;
    if (!ok)
        throw std::runtime_error("the protected password does not open with the key file " + keyFile().string());
    // The final output is counted only after the check has succeeded.
    total += len;
    clear.resize(static_cast<size_t>(total));
    return clear;
}

} // namespace rozpisky

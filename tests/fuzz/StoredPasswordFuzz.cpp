// Fuzz target of the stored password reader: any stored text either opens or counts as not set, and a
// clear value protected under the key opens to itself.
#include "FuzzScratch.h"

#include "platform/PasswordProtection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A fixed key file, so a mutated "enc:" value reaches the cipher and its tag check.
    static const bool keyWritten = [] {
        rozpisky::fuzz::scratchFile(rozpisky::PasswordProtection::kKeyFileName, std::string(32, 'k'));
        return true;
    }();
    (void)keyWritten;
    const rozpisky::PasswordProtection protection(rozpisky::fuzz::scratchDirectory());

    const std::string stored = std::string(rozpisky::PasswordProtection::kPrefix) + bytes;
    if (const auto clear = protection.tryReveal(stored); clear && clear->size() + 28 > bytes.size())
        std::abort(); // an opened value is shorter than its nonce and tag
    if (protection.tryReveal(bytes) != (rozpisky::PasswordProtection::isProtected(bytes)
                                            ? protection.tryReveal(bytes)
                                            : std::optional<std::string>(bytes)))
        std::abort(); // a clear value is taken as it is
    const std::string sealed = protection.protect(bytes);
    if (protection.tryReveal(sealed) != bytes)
        std::abort();
    return 0;
}

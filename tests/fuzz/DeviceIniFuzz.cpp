// Fuzz target of the printer stand-ins' settings reader: any bytes load, and every value fits the buffer it
// is copied into with its NUL.
#include "FuzzScratch.h"

#include "IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto path = rozpisky::fuzz::scratchFile("BTPrinter.ini", bytes);
    rozpisky::devices::IniText ini;
    if (!ini.load(path.c_str()))
        std::abort();
    // The sections and keys the two stand-ins read.
    const char* const sections[] = {"Printer", "Fail", "Ports", "Options", ""};
    const char* const keys[] = {"Trace", "Device", "Baud", "Timeout", "COM1", "connect", ""};
    for (const char* section : sections) {
        for (const char* key : keys) {
            char small[8];
            std::memset(small, '\x7f', sizeof small);
            if (ini.get(section, key, small, sizeof small) && std::strlen(small) >= sizeof small)
                std::abort();
            char large[256];
            if (ini.get(section, key, large, sizeof large) && std::strlen(large) >= sizeof large)
                std::abort();
            long number = 0;
            ini.getInt(section, key, &number);
        }
    }
    return 0;
}

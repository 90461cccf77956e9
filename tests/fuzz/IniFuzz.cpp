// Fuzz target of the initialisation file reader (Rozpisky.ini, Predvolby.ini): any bytes read as a file,
// every key readable, and a key written, saved and read back unchanged.
#include "FuzzScratch.h"

#include "store/config/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto path = rozpisky::fuzz::scratchFile("Rozpisky.ini", bytes);
    rozpisky::IniFile ini(path);
    // Every key the reader found reads back; a section it names exists.
    for (const char* section : {"Connect", "Doklady", "Predvolba1", "Servis", ""}) {
        for (const std::string& key : ini.keys(section)) {
            if (!ini.read(section, key) || !ini.sectionExists(section))
                std::abort();
            ini.readInteger(section, key, 0);
        }
    }
    // What the program writes comes back as written, whatever else the file held.
    ini.writeString("Connect", "Heslo", "enc:abc=");
    ini.writeInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 7);
    try {
        ini.save();
    } catch (const std::runtime_error&) {
        std::abort(); // the scratch directory is writable
    }
    const rozpisky::IniFile again(path);
    if (again.readString("Connect", "Heslo", "") != "enc:abc=" ||
        again.readInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0) != 7)
        std::abort();
    return 0;
}

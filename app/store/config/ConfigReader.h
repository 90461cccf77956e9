// Reading the server-provided configuration "Rozpisky.cfg" (XML) into the options and lists of Konfigurace.
#pragma once

#include "platform/FormatSettings.h"
#include "platform/Registry.h"
#include "store/config/Konfigurace.h"

#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace rozpisky {

// A configuration that is empty or not well-formed XML. The text names the file, the line and the column
// (1-based, column in bytes) where reading failed.
class ConfigError : public std::runtime_error {
public:
    ConfigError(const std::string& what, int line, int column) : std::runtime_error(what), line(line), column(column) {}
    int line;
    int column;
};

// Reads the configuration into k. Sections present in the file replace their list; options present replace
// their value; everything the file does not name keeps the value k already holds (nothing is reset here).
// idRidice names the driver section (compared without regard to letter case). The registry serves the
// VymazatRegistry action; fs is the number format of the unit-rounding steps.
class ConfigReader {
public:
    static constexpr const char* kFileName = "Rozpisky.cfg";

    ConfigReader(Konfigurace& k, Registry& registry, const FormatSettings& fs, std::string idRidice);

    // NactiKonfiguraci: reads programDir/Rozpisky.cfg; returns false (and changes nothing) when it does not
    // exist. A file starting with the UTF-8 byte-order mark is first saved back without it (its lines ended
    // by CR LF). Throws ConfigError for an empty or malformed file, std::runtime_error when it cannot be
    // read or rewritten.
    bool NactiKonfiguraci(const std::filesystem::path& programDir);
    // Stores downloaded configuration bytes as programDir/Rozpisky.cfg, replacing the file at once: a leading
    // byte-order mark is dropped and the content is written as lines ended by CR LF (CR, LF and CR LF in the
    // content all end a line). Throws std::runtime_error when the file cannot be written.
    static void UlozitKonfiguraci(const std::filesystem::path& programDir, const std::string& content);
    // Reads configuration bytes (no byte-order mark handling); sourceName names them in errors.
    void nactiText(const std::string& bytes, const std::string& sourceName = kFileName);

    // NacistVolbu: applies one option element (first key of the option table equal to its upper-cased name).
    void NacistVolbu(const pugi::xml_node& element);
    // NacistSekciRidice: the driver's layouts replace the general ones; each child goes through NacistVolbu.
    void NacistSekciRidice(const pugi::xml_node& element);
    // NacistZaokrouhleni: empties the unit-rounding list and stores each positive step by unit.
    void NacistZaokrouhleni(const pugi::xml_node& element);

    // One entry per child node of the section, in order; sub-elements with content set the fields. A column
    // Width is kept within 0..kMaxSirkaSloupce pixels (notes of clamped widths go to upravy when given).
    static constexpr int kMaxSirkaSloupce = 2000;
    static void NacistSloupce(const pugi::xml_node& section, TSloupceArr& layout,
                              std::vector<std::string>* upravy = nullptr);
    static void NacistFirmy(const pugi::xml_node& section, TAddrInfoArr& firmy);
    static void NacistFormulare(const pugi::xml_node& section, TFormularInfoArr& formulare);

    // What the reading changed to fit a range: one note per size-like option (or column width) whose value
    // was clamped, "KEY=value, pouzito value (rozsah min..max)", in the order read.
    const std::vector<std::string>& upraveneHodnoty() const { return upravy_; }

private:
    Konfigurace& k_;
    std::vector<std::string> upravy_;
    Registry& registry_;
    const FormatSettings& fs_;
    std::string idRidice_;
};

} // namespace rozpisky

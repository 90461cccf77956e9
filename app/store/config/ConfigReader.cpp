// Reading Rozpisky.cfg with pugixml (default options: whitespace-only text and comments are not nodes).
#include "store/config/ConfigReader.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"
#include "store/config/ConfigOptions.h"
#include "store/config/XmlDocumentEnd.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rozpisky {

namespace {

// The value of an element: the value of its first child node; nullopt for an element without children.
std::optional<std::string> valueOf(const pugi::xml_node& element) {
    // An element whose first child is another element gives that child's value, which pugixml
    // reports as an empty string, so the result is "" rather than nullopt.
    pugi::xml_node first = element.first_child();
    if (!first)
        return std::nullopt;
    return std::string(first.value());
}

// Calls f(upper-cased name, value) for each sub-element of node that has content.
template <typename F> void forEachValue(const pugi::xml_node& node, F f) {
    // Only element children are visited. Because names are upper-cased, callers match them
    // regardless of letter case.
    for (pugi::xml_node sub : node.children()) {
        if (sub.type() != pugi::node_element)
            continue;
        if (auto v = valueOf(sub))
            f(upperCase(sub.name()), *v);
    }
}

void lineAndColumn(const std::string& bytes, std::ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const size_t end = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(offset, 0)), bytes.size());
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The line and column are carried both in the message and as separate values of the ConfigError.
[[noreturn]] void fail(const std::string& source, const std::string& bytes, std::ptrdiff_t offset,
                       const std::string& what) {
    int line, column;
    lineAndColumn(bytes, offset, line, column);
    throw ConfigError(source + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what,
                      line, column);
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF pairs intact, so pugixml offsets match the bytes that lineAndColumn
    // counts.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The content as lines, each ended by CR LF (CR, LF and CR LF all end a line).
std::string asCrLfLines(const std::string& content) {
    std::string out;
    size_t i = 0;
    while (i < content.size()) {
        size_t end = content.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            out.append(content, i, std::string::npos);
            out += "\r\n";
            break;
        }
        out.append(content, i, end - i);
        out += "\r\n";
        i = end + ((content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1);
    }
    return out;
}

// The bytes go to "<path>.tmp" first, and the file is then renamed over path. The inner block
// closes the stream before the rename, and the temp file is removed when the rename fails.
void writeFileAtOnce(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

} // namespace

ConfigReader::ConfigReader(Konfigurace& k, Registry& registry, const FormatSettings& fs, std::string idRidice)
    : k_(k), registry_(registry), fs_(fs), idRidice_(std::move(idRidice)) {}

// A path that cannot be checked counts as missing and returns false.
bool ConfigReader::NactiKonfiguraci(const std::filesystem::path& programDir) {
    const std::filesystem::path path = programDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    std::string bytes = readFile(path);
    // A file starting with a UTF-8 BOM is rewritten on disk without the BOM and with CR LF line
    // ends before it is parsed, so reading can change the file.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes = asCrLfLines(bytes.substr(3));
        writeFileAtOnce(path, bytes);
    }
    nactiText(bytes, kFileName);
    return true;
}

void ConfigReader::UlozitKonfiguraci(const std::filesystem::path& programDir, const std::string& content) {
    // Saving applies the same normalisation as reading: any leading BOM is dropped and line ends
    // become CR LF.
    const bool bom = content.rfind("\xEF\xBB\xBF", 0) == 0;
    writeFileAtOnce(programDir / kFileName, asCrLfLines(bom ? content.substr(3) : content));
}

void ConfigReader::nactiText(const std::string& bytes, const std::string& sourceName) {
    if (bytes.empty())
        throw ConfigError(sourceName + ": the file is empty", 1, 1);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result)
        fail(sourceName, bytes, result.offset, result.description());
    pugi::xml_node root = doc.document_element();
    // pugixml accepts several elements at the top level; a well-formed document has one.
    for (pugi::xml_node n = root.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            fail(sourceName, bytes, n.offset_debug(), "more than one root element");
    // ...and drops text outside the root element, which a well-formed document has not either.
    if (const auto outside = XmlDocumentEnd::obsahMimoKoren(bytes))
        fail(sourceName, bytes, static_cast<std::ptrdiff_t>(*outside), "content outside the root element");

    // Sections are read before the options. A section that is absent leaves the existing values in
    // Konfigurace unchanged.
    if (pugi::xml_node s = root.child("DokladySloupce"))
        NacistSloupce(s, k_.DokladySloupce, &upravy_);
    if (pugi::xml_node s = root.child("ObalKontoSloupce"))
        NacistSloupce(s, k_.ObalKontoSloupce, &upravy_);
    if (pugi::xml_node s = root.child("VraceneObalySloupce"))
        NacistSloupce(s, k_.VraceneObalySloupce, &upravy_);
    if (pugi::xml_node s = root.child("Firmy"))
        NacistFirmy(s, k_.Firmy);
    if (pugi::xml_node s = root.child("TiskoveFormulare"))
        NacistFormulare(s, k_.TiskoveFormulare);

    // Children are processed in document order, so a later element overrides an earlier one:
    // options in the driver section override top-level options before it but not those after it.
    // The driver element is matched without regard to letter case.
    const std::string driver = upperCase(idRidice_);
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element && upperCase(child.name()) == driver)
            NacistSekciRidice(child);
        else
            NacistVolbu(child);
    }

    // When AktualniFirma's ID is not among Firmy, a copy of it is appended, so the current firm
    // always appears in the list after a successful read.
    bool hasCurrent = false;
    for (const auto& f : k_.Firmy)
        hasCurrent = hasCurrent || f.ID == k_.AktualniFirma.ID;
    if (!hasCurrent)
        k_.Firmy.push_back(k_.AktualniFirma);
}

// An element without children, such as <BTPrinter/>, leaves its option unchanged. The section
// elements match no key in optionTable and are ignored here.
void ConfigReader::NacistVolbu(const pugi::xml_node& element) {
    const auto value = valueOf(element);
    if (!value || element.type() != pugi::node_element)
        return;
    const std::string name = upperCase(element.name());
    for (const OptionDef& def : optionTable()) {
        if (upperCase(def.key) != name)
            continue;
        // The registry value is deleted only when the option reads TRUE and the key exists.
        if (def.kind == OptionKind::Action) {
            if (upperCase(*value) == "TRUE" && registry_.keyExists("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today"))
                registry_.deleteValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD");
        } else if (def.kind == OptionKind::List) {
            NacistZaokrouhleni(element);
        } else {
            // Clamp notes are collected in upravy_ along with the Width notes from NacistSloupce.
            std::string note;
            applyOption(def, k_, *value, &note);
            if (!note.empty())
                upravy_.push_back(std::move(note));
        }
        return;
    }
}

// Only the three column layouts and the plain options are read from a driver section. Firmy and
// TiskoveFormulare inside it are not read.
void ConfigReader::NacistSekciRidice(const pugi::xml_node& element) {
    if (pugi::xml_node s = element.child("DokladySloupce"))
        NacistSloupce(s, k_.DokladySloupce, &upravy_);
    if (pugi::xml_node s = element.child("ObalKontoSloupce"))
        NacistSloupce(s, k_.ObalKontoSloupce, &upravy_);
    if (pugi::xml_node s = element.child("VraceneObalySloupce"))
        NacistSloupce(s, k_.VraceneObalySloupce, &upravy_);
    for (pugi::xml_node child : element.children())
        NacistVolbu(child);
}

void ConfigReader::NacistZaokrouhleni(const pugi::xml_node& element) {
    // The list is emptied first, so only the units in this element remain. Each sub-element name,
    // upper-cased, is a unit. A step that cannot be parsed with fs_, or is zero or negative, is
    // dropped.
    k_.Zaokrouhleni.clear();
    forEachValue(element, [&](const std::string& unit, const std::string& value) {
        if (auto step = parseDecimal(value, fs_); step && *step > 0)
            k_.Zaokrouhleni.set(unit, *step);
    });
}

// Every child node of the section becomes one column, even one with no recognised sub-element;
// such a column keeps TSloupce's defaults.
void ConfigReader::NacistSloupce(const pugi::xml_node& section, TSloupceArr& layout, std::vector<std::string>* upravy) {
    layout.clear();
    for (pugi::xml_node child : section.children()) {
        TSloupce& c = layout.emplace_back();
        forEachValue(child, [&](const std::string& name, const std::string& value) {
            if (name == "FIELDNAME")
                c.FieldName = value;
            else if (name == "DISPLAYLABEL")
                c.DisplayLabel = value;
            else if (name == "WIDTH") {
                // A width that is not a number becomes 40, and the result is clamped to
                // 0..kMaxSirkaSloupce with a note when it changes.
                const int read = parseIntegerOr(value, 40);
                c.Width = std::clamp(read, 0, kMaxSirkaSloupce);
                if (c.Width != read && upravy)
                    upravy->push_back("Width=" + std::to_string(read) + ", pouzito " + std::to_string(c.Width) +
                                      " (rozsah 0.." + std::to_string(kMaxSirkaSloupce) + ")");
            } else if (name == "DISPLAYFORMAT")
                c.DisplayFormat = value;
            else if (name == "ALIGNMENT")
                c.Alignment = parseIntegerOr(value, 0);
            else if (name == "READONLY")
                c.ReadOnly = upperCase(value) == "TRUE";
        });
    }
}

void ConfigReader::NacistFirmy(const pugi::xml_node& section, TAddrInfoArr& firmy) {
    firmy.clear();
    for (pugi::xml_node child : section.children()) {
        // The firm's position in the list is the fallback ID, so a third firm without a numeric ID
        // gets 2.
        const int position = static_cast<int>(firmy.size());
        TAdrInfo& f = firmy.emplace_back();
        forEachValue(child, [&](const std::string& name, const std::string& value) {
            struct Text {
                const char* name;
                std::string TAdrInfo::*member;
            };
            static const Text texts[] = {
                {"OZNACENI", &TAdrInfo::Oznaceni}, {"JMENO", &TAdrInfo::Jmeno},
                {"JMENO2", &TAdrInfo::Jmeno2},     {"ULICE", &TAdrInfo::Ulice},
                {"OBEC", &TAdrInfo::Obec},         {"PSC", &TAdrInfo::PSC},
                {"ICO", &TAdrInfo::ICO},           {"DIC", &TAdrInfo::DIC},
                {"TELEFON", &TAdrInfo::Telefon},   {"PROVOZOVNA", &TAdrInfo::Provozovna},
                {"UCET", &TAdrInfo::Ucet},         {"PRIPONAODESLANEROZPISKY", &TAdrInfo::PriponaOdeslaneRozpisky},
            };
            if (name == "ID") {
                f.ID = parseIntegerOr(value, position);
                return;
            }
            // Text fields are assigned through member pointers, and sub-element names not in the
            // table are ignored.
            for (const auto& t : texts)
                if (name == t.name) {
                    f.*t.member = value;
                    return;
                }
        });
    }
}

void ConfigReader::NacistFormulare(const pugi::xml_node& section, TFormularInfoArr& formulare) {
    formulare.clear();
    for (pugi::xml_node child : section.children()) {
        TFormularInfo& f = formulare.emplace_back();
        forEachValue(child, [&](const std::string& name, const std::string& value) {
            // The form ID is kept as text; a form without ID or OBSAH keeps TFormularInfo's
            // defaults for it.
            if (name == "ID")
                f.ID = value;
            else if (name == "OBSAH")
                f.Obsah = value;
        });
    }
}

} // namespace rozpisky

// Builds the text of the results upload file of one company from the route-sheet tables.
#include "transfer/UploadFileWriter.h"

#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/dbf/DbfError.h"
#include "transfer/ProtocolClient.h"

#include <algorithm>
#include <cmath>

namespace rozpisky {

namespace {

// Every line, whether opened with line() or element(), ends with CR LF rather than the platform's
// own line end.
constexpr const char* kEol = "\r\n";

// The index of a field every upload reads; a table without it is not a table of this application.
int requireField(const dbf::Table& table, std::string_view name) {
    // A negative index means the table has no field of that name; the DbfError carries the table's
    // path, so the message names the file that lacks it.
    const int i = table.fieldIndex(name);
    if (i < 0)
        throw dbf::DbfError(table.path(), "field \"" + std::string(name) + "\" is missing");
    return i;
}

// Writes indent spaces and then the text verbatim. Unlike element(), nothing is escaped, so it is
// used only for fixed tags and the declaration.
void line(std::string& out, int indent, std::string_view text) {
    out.append(static_cast<std::size_t>(indent), ' ');
    out.append(text);
    out.append(kEol);
}

// One element on one line: indent, <name>, the escaped value, </name>.
void element(std::string& out, int indent, std::string_view name, std::string_view value) {
    // For example, element(out, 10, "Cislo", "57") appends ten spaces, <Cislo>57</Cislo> and CR
    // LF.
    out.append(static_cast<std::size_t>(indent), ' ');
    out += '<';
    out.append(name);
    out += '>';
    out += UploadFileWriter::escapeXml(value);
    out += "</";
    out.append(name);
    out += '>';
    out.append(kEol);
}

std::string integerText(const dbf::Table& table, int field) {
    // std::llround rounds halves away from zero: a stored 57.0 gives "57", and 2.5 gives "3". The
    // text never has a decimal part.
    return std::to_string(std::llround(table.fieldValue(field).number));
}

} // namespace

UploadFileWriter::UploadFileWriter(dbf::Table& rozpiska, dbf::Table& doklad, dbf::Table& vraceneObaly,
                                   const FormatSettings& fs)
    : rozpiska_(rozpiska), doklad_(doklad), vraceneObaly_(vraceneObaly), fs_(fs) {}

// For example, number "57" and suffix "xml" give "Rozp57.xml". The whole joined name goes to the
// check, so both parts are covered by it.
std::string UploadFileWriter::fileName(const std::string& cisloRozpisky, const std::string& pripona) {
    std::string name = "Rozp" + cisloRozpisky + "." + pripona;
    ProtocolClient::checkFileName(name);
    return name;
}

std::string UploadFileWriter::cisloRozpisky() {
    // Moves DBRozpiska to its first record as a side effect, the same record build() reads the
    // header from.
    rozpiska_.first();
    return integerText(rozpiska_, requireField(rozpiska_, "Cislo"));
}

std::string UploadFileWriter::escapeXml(std::string_view value) {
    std::string out;
    // The output is never shorter than the input, since every byte is either copied or replaced by
    // a longer entity. For example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UploadFileWriter::number(double value) const {
    // The decimal separator comes from fs_, so the same value can be written as 1.5 or 1,5
    // depending on the settings passed to the constructor.
    return FloatToStrGeneral(value, fs_);
}

std::size_t UploadFileWriter::KeyHash::operator()(const DocumentKey& k) const noexcept {
    // Folds the five key values in order, multiplying by 1000003 before each XOR. Two keys with
    // the same values in a different order therefore usually hash apart.
    std::size_t h = 0;
    for (long long v : k)
        h = h * 1000003u ^ std::hash<long long>()(v);
    return h;
}

int UploadFileWriter::build(const TAdrInfo& firma, const std::string& idRidice, std::string& out,
                            const std::function<void()>& onDocument) {
    // Wraps the one company's ID in a one-element list, so a single company and several companies
    // take the same path.
    return build(std::vector<int>{firma.ID}, idRidice, out, onDocument);
}

int UploadFileWriter::build(const std::vector<int>& idFirem, const std::string& idRidice, std::string& out,
                            const std::function<void()>& onDocument) {
    rozpiska_.first();
    // The header values are read before anything is appended. A missing Cislo or Ridic field
    // therefore throws with out still unchanged.
    const std::string cislo = integerText(rozpiska_, requireField(rozpiska_, "Cislo"));
    const std::string ridic = rozpiska_.fieldValue(requireField(rozpiska_, "Ridic")).text;

    line(out, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    line(out, 2, "<Transfer>");
    element(out, 4, "Verze", kVerze);
    element(out, 4, "Autor", kAutor);
    line(out, 4, "<Rozpisky>");
    line(out, 6, "<Rozpiska>");
    line(out, 8, "<HlavickaRozpisky>");
    element(out, 10, "Cislo", cislo);
    element(out, 10, "IDRidice", idRidice);
    element(out, 10, "Ridic", ridic);
    line(out, 8, "</HlavickaRozpisky>");
    line(out, 8, "<DokladyRozpisky>");
    // The document blocks come between the opening and closing DokladyRozpisky tags. Their count,
    // not the number of records walked, is what build returns.
    const int count = ZapisDoklady(out, idFirem, onDocument);
    line(out, 8, "</DokladyRozpisky>");
    line(out, 6, "</Rozpiska>");
    line(out, 4, "</Rozpisky>");
    line(out, 2, "</Transfer>");
    return count;
}

int UploadFileWriter::ZapisDoklady(std::string& out, const TAdrInfo& firma, const std::function<void()>& onDocument) {
    return ZapisDoklady(out, std::vector<int>{firma.ID}, onDocument);
}

int UploadFileWriter::ZapisDoklady(std::string& out, const std::vector<int>& idFirem,
                                   const std::function<void()>& onDocument) {
    // The packaging map is built before the first document is written, so ZapisObaly can look up
    // each document without touching DBVraceneObaly.
    collectPackaging();
    const dbf::Table& d = doklad_;
    // Every field index is looked up once before the loop. A missing field throws before any
    // document is appended.
    const int fIDFirmy = requireField(d, "IDFirmy");
    const int fPrijem = requireField(d, "Prijem");
    const int fSklad = requireField(d, "Sklad");
    const int fRok = requireField(d, "Rok");
    const int fTyp = requireField(d, "TypDokladu");
    const int fCislo = requireField(d, "CisloDokl");
    const int fVarSymb = requireField(d, "VarSymb");
    const int fDatTisku = requireField(d, "DatTisku");
    const int fICO = requireField(d, "ICO");
    const int fDIC = requireField(d, "DIC");
    const int fPoznamka2 = requireField(d, "Poznamka2");
    const int fZaplaceno = requireField(d, "Zaplaceno");
    const int fZaplSklad = requireField(d, "ZaplSklad");
    const int fZaObaly = requireField(d, "ZaObaly");

    int count = 0;
    // An empty table, or one already at its end after first(), writes nothing and never calls
    // onDocument.
    for (doklad_.first(); !doklad_.eof() && !doklad_.isEmpty(); doklad_.next()) {
        // Called for every record, including those of other companies skipped below. A progress
        // range set to the record count therefore ends full.
        if (onDocument)
            onDocument();
        const long long idFirmy = std::llround(d.fieldValue(fIDFirmy).number);
        // Linear search through the company IDs. An ID listed twice still writes each matching
        // document once.
        if (std::find(idFirem.begin(), idFirem.end(), idFirmy) == idFirem.end())
            continue;
        // The key's order is CisloDokl, Rok, TypDokladu, Sklad, Prijem. The elements below read it
        // by index in a different order, for example key[4] is Prijem.
        const DocumentKey key{std::llround(d.fieldValue(fCislo).number), std::llround(d.fieldValue(fRok).number),
                              std::llround(d.fieldValue(fTyp).number), std::llround(d.fieldValue(fSklad).number),
                              std::llround(d.fieldValue(fPrijem).number)};
        line(out, 10, "<Doklad>");
        // Only a Prijem value of exactly 1 gives "TRUE"; 0 or any other value gives "False".
        element(out, 12, "Prijem", key[4] == 1 ? "TRUE" : "False");
        element(out, 12, "Sklad", std::to_string(key[3]));
        element(out, 12, "Rok", std::to_string(key[1]));
        element(out, 12, "TypDokladu", std::to_string(key[2]));
        element(out, 12, "CisloDokl", std::to_string(key[0]));
        element(out, 12, "VarSymb", d.fieldValue(fVarSymb).text);
        const double datTisku = d.fieldValue(fDatTisku).number;
        // A zero or negative print date means the document was not printed, so the element is left
        // out entirely rather than written empty.
        if (datTisku > 0.0000001)
            element(out, 12, "DatTisku", DateTimeToStr(datTisku, fs_));
        element(out, 12, "ICO", d.fieldValue(fICO).text);
        element(out, 12, "DIC", d.fieldValue(fDIC).text);
        element(out, 12, "Poznamka2", d.fieldValue(fPoznamka2).text);
        // The amount written is Zaplaceno less ZaplSklad. For example, 500 paid with 120 of it for
        // stock gives 380.
        element(out, 12, "Zaplaceno", number(d.fieldValue(fZaplaceno).number - d.fieldValue(fZaplSklad).number));
        element(out, 12, "ZaObaly", number(d.fieldValue(fZaObaly).number));
        line(out, 12, "<VRACENEOBALY>");
        // The VRACENEOBALY tags are written even when the document has no returned packaging,
        // giving an empty element.
        ZapisObaly(out, key);
        line(out, 12, "</VRACENEOBALY>");
        line(out, 10, "</Doklad>");
        ++count;
    }
    return count;
}

void UploadFileWriter::ZapisObaly(std::string& out, const DocumentKey& key) {
    auto it = packaging_->find(key);
    // A document with no rows in DBVraceneObaly adds nothing between its VRACENEOBALY tags.
    if (it == packaging_->end())
        return;
    for (const PackagingRow& row : it->second) {
        // Under the default floating-point rounding mode, 0.4 and 0.5 both round to 0 and are
        // skipped, while 0.6 rounds to 1 and is written with its unrounded value.
        if (std::nearbyint(row.vraceno) == 0)
            continue;
        line(out, 14, "<Obal>");
        element(out, 16, "Kod", row.kod);
        element(out, 16, "Cena", number(row.cena));
        element(out, 16, "Vraceno", number(row.vraceno));
        line(out, 14, "</Obal>");
    }
}

void UploadFileWriter::collectPackaging() {
    // An engaged optional, even one holding an empty map, means collecting is done. Later calls on
    // the same writer reuse the map.
    if (packaging_)
        return;
    dbf::Table& v = vraceneObaly_;
    const int fCislo = requireField(v, "CisloDokl");
    const int fRok = requireField(v, "Rok");
    const int fTyp = requireField(v, "TypDokladu");
    const int fSklad = requireField(v, "Sklad");
    const int fPrijem = requireField(v, "Prijem");
    const int fKod = requireField(v, "Kod");
    const int fCena = requireField(v, "CenaKAR");
    const int fVraceno = requireField(v, "Vraceno");
    // The filter is switched off and cleared only after every field is found. A missing field
    // therefore leaves the table's filter as it was.
    v.setFiltered(false);
    v.setFilter("");
    packaging_.emplace();
    for (v.first(); !v.eof() && !v.isEmpty(); v.next()) {
        const DocumentKey key{std::llround(v.fieldValue(fCislo).number), std::llround(v.fieldValue(fRok).number),
                              std::llround(v.fieldValue(fTyp).number), std::llround(v.fieldValue(fSklad).number),
                              std::llround(v.fieldValue(fPrijem).number)};
        (*packaging_)[key].push_back(
            PackagingRow{v.fieldValue(fKod).text, v.fieldValue(fCena).number, v.fieldValue(fVraceno).number});
    }
}

} // namespace rozpisky

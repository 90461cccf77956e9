// Builds the text of the results upload file of one company from the route-sheet tables.
#pragma once

#include "platform/FormatSettings.h"
#include "store/config/TAdrInfo.h"
#include "store/dbf/Table.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rozpisky {

// The upload file (docs/upload-format.md): an XML text with lines ended by CR LF, a fixed indentation,
// the route-sheet header and one document block per document of the company, each with its returned
// packaging. Every value is XML-escaped (& < > " '), so the file always parses as XML.
//
// The writer reads DBRozpiska (first record), DBDoklad (every visible record in the table's current order)
// and DBVraceneObaly (every row, in the table's current order). The returned packaging is collected into a
// map by document key on the first use, one pass over DBVraceneObaly; a writer therefore serves one upload
// run and must not outlive changes to that table. Collecting switches the table's filter off and clears
// it, as the document key filter of a per-document walk would leave it, and leaves the position at its end.
class UploadFileWriter {
public:
    static constexpr const char* kVerze = "1.18";
    static constexpr const char* kAutor = "RozpiskyPDA";

    // The tables are borrowed for the writer's lifetime; fs gives the decimal separator of numbers and the
    // date and time forms of DatTisku.
    UploadFileWriter(dbf::Table& rozpiska, dbf::Table& doklad, dbf::Table& vraceneObaly, const FormatSettings& fs);

    // "Rozp" + route-sheet number + "." + suffix. Throws std::invalid_argument when the result is not a plain
    // file name (a directory separator, "..", TAB or NUL in the suffix or the number).
    static std::string fileName(const std::string& cisloRozpisky, const std::string& pripona);
    // The route-sheet number of DBRozpiska's first record as the file name and the header carry it.
    std::string cisloRozpisky();

    // The whole file for one company: header lines with the route-sheet number, idRidice and the driver's
    // name, the document blocks, the closing lines. Returns the number of document blocks. onDocument runs
    // once for every DBDoklad record walked (the progress bar's step).
    int build(const TAdrInfo& firma, const std::string& idRidice, std::string& out,
              const std::function<void()>& onDocument = {});
    // The same for the documents of several companies (those whose IDFirmy is one of the IDs) in one file,
    // in the table's order: companies that share an upload file name.
    int build(const std::vector<int>& idFirem, const std::string& idRidice, std::string& out,
              const std::function<void()>& onDocument = {});

    // ZapisDoklady: the document blocks of the company (every DBDoklad record whose IDFirmy equals its ID),
    // appended to out; returns their number.
    int ZapisDoklady(std::string& out, const TAdrInfo& firma, const std::function<void()>& onDocument = {});
    int ZapisDoklady(std::string& out, const std::vector<int>& idFirem, const std::function<void()>& onDocument = {});

    // The value with & < > " ' replaced by their XML entities; other bytes unchanged.
    static std::string escapeXml(std::string_view value);

private:
    using DocumentKey = std::array<long long, 5>; // CisloDokl, Rok, TypDokladu, Sklad, Prijem
    struct KeyHash {
        std::size_t operator()(const DocumentKey& k) const noexcept;
    };
    struct PackagingRow {
        std::string kod;
        double cena = 0;
        double vraceno = 0;
    };

    // ZapisObaly: the packaging blocks of one document (rows whose Vraceno, rounded half to even, is not 0).
    void ZapisObaly(std::string& out, const DocumentKey& key);
    void collectPackaging();
    std::string number(double value) const;

    dbf::Table& rozpiska_;
    dbf::Table& doklad_;
    dbf::Table& vraceneObaly_;
    const FormatSettings& fs_;
    std::optional<std::unordered_map<DocumentKey, std::vector<PackagingRow>, KeyHash>> packaging_;
};

} // namespace rozpisky

// The report engine: turns a print template and named data values into printed lines.
#pragma once

#include "ExpressionFormats.h"
#include "TemplateOutput.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

class TVyhodnocovac;

// The options a report reads, passed in by its creator.
struct SestavaVolby {
    int delkaRadku = 28;            // the configured print line width (DelkaRadku); below 20 counts as 28
    ExpressionFormats formaty;      // regional formats of every expression and substituted number
    size_t limitVystupu = 4u << 20; // bytes of output after which the report is refused (ESestava)
    std::string nazevSablony;       // the template's name in the messages of a refused template; may be empty
};

// One report for one print job. Usage: construct (this empties the global variable table), optionally
// NastavVyhodnocovac, ZpracujSablonu, then any MaMakro / TiskniMakro / TiskniMakroZnak, then Dokonci
// (end of report and the total page count) and DejVystup. The destructor finishes a report that was not
// finished (its output is then lost) and empties the global variable table again.
//
// Expression errors never stop a report. The operations that print throw ESestava when the output would
// exceed SestavaVolby::limitVystupu, which is how a looping template is refused. A template whose page headers
// (.HH and .H2 lines together, .SET lines not counted) reach 63 lines leaves no room for a line of text on a
// page: while paging is on it is refused with ESestava naming the template and the line at which the headers
// reached 63, at the latest when ZpracujSablonu ends and before any page break would print such headers.
class TSestava : private sablona::TemplateOutputHost {
public:
    static constexpr int kDelkaStranky = sablona::TemplateOutput::kPageLength; // MAX_LINE
    static constexpr int kPosledniCislovanyText = 253;
    static constexpr int kPocetMaker = 36;

    explicit TSestava(SestavaVolby volby = {});
    ~TSestava() override;
    TSestava(const TSestava&) = delete;
    TSestava& operator=(const TSestava&) = delete;

    // The evaluator that #NAME fields and every expression of the report ask for data values. With
    // `owns` the report frees it at destruction; otherwise it must outlive the report.
    void NastavVyhodnocovac(TVyhodnocovac* evaluator, bool owns);
    TVyhodnocovac* DatovyVyhodnocovac() const { return data_; }

    // Processes a template line by line: directives fill the lists and macros, other lines print at once.
    void ZpracujSablonu(const std::vector<std::string>& lines);

    // Whether a ".Mn" line has been seen for macro n (0-35).
    bool MaMakro(int n) const;
    // Prints the lines of macro n as plain lines (conditions evaluated anew); n outside 0-35 does nothing.
    void TiskniMakro(int n);
    // The macro named by a character: '0'-'9', letters of either case for 10-35.
    void TiskniMakroZnak(char c);

    // End of report: the last footer, the end list (.GO, .ZB/.KB), then the total page count. Runs once;
    // later calls do nothing. Not part of the document print's calling order, where the end of the report
    // happens only on destruction.
    void Dokonci();
    // Writes the final page number into every "####" written for #*; the list of placeholders is then empty.
    void DoplnPocetStran();
    // Replaces `lines` with the output split into lines at CR LF (also a lone CR or LF).
    void DejVystup(std::vector<std::string>& lines) const;

    int CisloStrany() const { return output_.Page(); }
    int CisloRadku() const { return output_.Line(); }
    long long PocetRadku() const { return output_.LineCount(); }
    bool Strankovani() const { return output_.Paging(); }
    int SirkaRadku() const { return sirkaRadku_; }
    // Numbered text 0-253, or nullptr when it was never set (0 can never be set).
    const std::string* CislovanyText(int index) const;
    const std::string& Vystup() const { return output_.Stream(); }

private:
    using Lines = std::vector<std::string>;

    // The line-condition step, then every byte of the line and CR LF through the character output.
    void printPlainLine(std::string_view line);
    void printLines(const Lines& lines);
    bool conditionHolds(const std::string& condition);
    void assign(const std::string& target, const std::string& expression);
    void printEndList(const Lines& endList);
    void noteFooters();
    // Counts a header line read at template line `radek`; notes the line at which the headers fill a page.
    void noteHeaderLine(const std::string& text, int radek);
    // Throws ESestava when paging is on and the headers leave no room for text.
    void checkHeaderRoom() const;

    // sablona::TemplateOutputHost
    const std::string* NumberedText(int index) const override { return CislovanyText(index); }
    bool HasDataEvaluator() const override { return data_ != nullptr; }
    std::optional<expr::ExpressionValue> FieldValue(const std::string& name) override;
    std::unique_ptr<TPrintVyhodnocovac> NewExpressionEvaluator() override;
    void PrintFooters() override;
    void PrintHeaders() override;

    SestavaVolby volby_;
    int sirkaRadku_;
    Lines zahlavi1_, zahlavi2_, zapati1_, zapati2_, konec_;
    std::array<std::optional<Lines>, kPocetMaker> makra_;
    std::array<std::optional<std::string>, kPosledniCislovanyText + 1> texty_;
    TVyhodnocovac* data_ = nullptr;
    std::unique_ptr<TVyhodnocovac> vlastniData_;
    int radkuZahlavi_ = 0;       // header lines that print a line (.SET lines do not)
    int zahlaviPlneNaRadku_ = 0; // template line (from 1) at which the headers reached a page; 0 while they fit
    sablona::TemplateOutput output_;
    bool dokonceno_ = false;
};

} // namespace rozpisky

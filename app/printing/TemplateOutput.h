// The output builder of a report: character output with field substitution, line and page counting.
#pragma once

#include "ExpressionFormats.h"
#include "ExpressionValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {
class TPrintVyhodnocovac;
}

namespace rozpisky::sablona {

// What the output builder needs from the report that drives it.
class TemplateOutputHost {
public:
    virtual ~TemplateOutputHost() = default;
    // The numbered text with this index (0-253), or nullptr when it was never set.
    virtual const std::string* NumberedText(int index) const = 0;
    // Whether #NAME fields are looked up at all (the report has a data evaluator).
    virtual bool HasDataEvaluator() const = 0;
    // The value of a #NAME field (the name upper-cased), or nothing when it is unknown or has no value.
    virtual std::optional<expr::ExpressionValue> FieldValue(const std::string& name) = 0;
    // A fresh evaluator for one #{...} expression.
    virtual std::unique_ptr<TPrintVyhodnocovac> NewExpressionEvaluator() = 0;
    // The footer and header parts of a page break, printed as plain lines through this builder.
    virtual void PrintFooters() = 0;
    virtual void PrintHeaders() = 0;
};

// Every byte of a printed line goes through Put, which keeps the field scanner state across lines and
// bytes. Substituted values go straight to the stream: they are not scanned again and their line feeds do
// not count. Growth of the stream beyond `limitBytes` throws ESestava, so no template can make the report
// run without end (a .GO far away; headers that fill a page are refused by the report before they print).
class TemplateOutput {
public:
    static constexpr int kPageLength = 64; // MAX_LINE

    TemplateOutput(TemplateOutputHost& host, ExpressionFormats formats, size_t limitBytes);
    ~TemplateOutput();

    // Character output of one byte; may run a page break afterwards.
    void Put(uint8_t byte);
    void PutText(std::string_view text);
    // Writes bytes to the stream as they are (no scanning, no counting).
    void WriteRaw(std::string_view bytes);

    // Writes the form feed and moves to the next page without scanning it (the end of a report).
    void AdvancePage();

    int Page() const { return page_; }
    int Line() const { return line_; }
    long long LineCount() const { return lineCount_; }
    bool Paging() const { return paging_; }
    void SetPagingOff() { paging_ = false; }
    bool BreakInProgress() const { return breakInProgress_; }
    // Footers are not empty: a form feed then fills the page with empty lines so they land at its foot.
    void SetFootersPresent(bool present) { footersPresent_ = present; }

    // Writes the final page number into every recorded "####" placeholder, then forgets them.
    void FillPageCount();
    // The stream split into lines at CR LF, a lone CR or a lone LF; form feeds stay in the lines. A line
    // break at the very end does not start a further (empty) line.
    std::vector<std::string> Lines() const;
    const std::string& Stream() const { return stream_; }

private:
    enum class Field { None, Numbered, Name };

    void putNormal(uint8_t byte);
    void afterHash(uint8_t byte);
    void closeNumbered();
    void closeName();
    void finishExpression();
    void formFeed();
    void pageBreak();
    std::string numberText(double value, int width) const;

    TemplateOutputHost& host_;
    ExpressionFormats formats_;
    size_t limitBytes_;
    std::string stream_;
    std::vector<size_t> placeholders_;

    int page_ = 1;
    int line_ = 1;
    long long lineCount_ = 1;
    bool paging_ = true;
    bool breakInProgress_ = false;
    bool footersPresent_ = false;

    bool hashPending_ = false;
    Field field_ = Field::None;
    uint16_t number_ = 0;
    std::string name_;
    std::unique_ptr<TPrintVyhodnocovac> expression_; // set while a #{...} is being collected
};

} // namespace rozpisky::sablona

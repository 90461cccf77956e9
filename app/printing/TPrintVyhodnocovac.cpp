// The evaluator a report creates for each #{...}, .IF{} and .SET: report values first, then the data.
#include "TPrintVyhodnocovac.h"

#include "ExpressionValue.h"
#include "TSestava.h"

#include <exception>

namespace rozpisky {

namespace {

// The numbered-text index a name stands for (digits only, 1-253), or 0.
int numberedIndex(const std::string& name) {
    // A name longer than six characters is refused before the loop; six digits reach at most
    // 999999, so `value` cannot overflow an int.
    if (name.empty() || name.size() > 6)
        return 0;
    int value = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    // "12" gives 12; "0", "254" and "1a" give 0, so they fall through to the data evaluator; "007"
    // gives 7.
    return (value >= 1 && value <= TSestava::kPosledniCislovanyText) ? value : 0;
}

} // namespace

TPrintVyhodnocovac::TPrintVyhodnocovac(const TSestava& report, TVyhodnocovac* data, ExpressionFormats formats)
    : TVyhodnocovac(std::move(formats)), report_(report), data_(data) {}

// Each lookup appends a new entry, even for a name seen before, so handles are 1-based positions
// and 0 stays free to mean an unknown name.
int32_t TPrintVyhodnocovac::handleOf(Source source, int32_t value) {
    entries_.push_back({source, value});
    return int32_t(entries_.size());
}

int32_t TPrintVyhodnocovac::NajdiPromennou(const std::string& name) {
    // The report names are tested before the data, so a data field called LINE or a numbered name
    // such as "5" is never reached.
    if (name.empty())
        return handleOf(Source::Page, 0);
    if (name == "LINE")
        return handleOf(Source::Line, 0);
    if (name == "MAX_LINE")
        return handleOf(Source::MaxLine, 0);
    if (name == "LINEWIDTH")
        return handleOf(Source::LineWidth, 0);
    if (int index = numberedIndex(name))
        return handleOf(Source::Numbered, index);
    // Without a data evaluator every other name is unknown, which also keeps `data_` non-null for
    // every Data entry created below.
    if (data_ == nullptr)
        return 0;
    int32_t handle = 0;
    try {
        // An exception from the data evaluator is turned into handle 0, the same result as an
        // unknown name.
        handle = data_->NajdiPromennou(name);
    } catch (const std::exception&) {
        handle = 0;
    }
    // The data evaluator's own handle is kept in the entry, and the caller gets this evaluator's
    // handle instead.
    return handle == 0 ? 0 : handleOf(Source::Data, handle);
}

bool TPrintVyhodnocovac::DejPromennou(int32_t handle, int& kind) {
    // The kind is set before any early return, so a failed lookup still leaves a defined kind.
    kind = expr::kKindText;
    if (handle < 1 || size_t(handle) > entries_.size())
        return false;
    const Entry& entry = entries_[size_t(handle) - 1];
    switch (entry.source) {
    case Source::Page:
        kind = expr::kKindNumber;
        NastavVysledekCislo(report_.CisloStrany());
        return true;
    case Source::Line:
        kind = expr::kKindNumber;
        NastavVysledekCislo(report_.CisloRadku());
        return true;
    case Source::MaxLine:
        kind = expr::kKindNumber;
        NastavVysledekCislo(TSestava::kDelkaStranky);
        return true;
    case Source::LineWidth:
        kind = expr::kKindNumber;
        NastavVysledekCislo(report_.SirkaRadku());
        return true;
    // A numbered text that was never set reads as the empty text, not as a missing value.
    case Source::Numbered: {
        const std::string* text = report_.CislovanyText(entry.value);
        NastavVysledekText(text ? *text : std::string());
        return true;
    }
    case Source::Data:
        break;
    }
    try {
        int dataKind = expr::kKindText;
        if (!data_->DejPromennou(entry.value, dataKind))
            return false;
        // Any data kind other than number is passed on as text.
        kind = dataKind == expr::kKindNumber ? expr::kKindNumber : expr::kKindText;
        if (kind == expr::kKindNumber)
            NastavVysledekCislo(data_->VysledekCislo());
        else
            NastavVysledekText(data_->VysledekText());
        return true;
    } catch (const std::exception&) {
        // A throwing data evaluator turns into a missing value, with the kind set back to text.
        kind = expr::kKindText;
        return false;
    }
}

} // namespace rozpisky

// The output builder of a report: character output with field substitution, line and page counting.
#include "TemplateOutput.h"

#include "ESestava.h"
#include "ExpressionNumberText.h"
#include "TPrintVyhodnocovac.h"

namespace rozpisky::sablona {

namespace {

// Put passes each byte through a small scanner. A '#' is held in hashPending_, and the next byte
// prints a page-number form or opens a numbered field (#12), a name field (#NAME) or an expression
// (#{...}). The byte that closes a field, except '}', is then printed as ordinary output. Plain
// bytes go through putNormal, which counts line feeds in line_ and lineCount_. When a page fills,
// pageBreak prints footers and headers through the host while breakInProgress_ blocks nested
// breaks. FillPageCount later writes the final page count into the '####' placeholders.
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

bool isDigit(uint8_t b) {
    return b >= '0' && b <= '9';
}

bool isLetter(uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool isNameByte(uint8_t b) {
    return b < 127 && (b == '.' || b == '_' || isDigit(b) || isLetter(b));
}

// Only spaces are trimmed; an empty or all-space string gives an empty string.
std::string trimBlanks(const std::string& s) {
    size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    size_t end = s.find_last_not_of(' ');
    return s.substr(begin, end - begin + 1);
}

// Clears a flag when the page break ends, also when it ends by an exception.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

TemplateOutput::TemplateOutput(TemplateOutputHost& host, ExpressionFormats formats, size_t limitBytes)
    : host_(host), formats_(std::move(formats)), limitBytes_(limitBytes) {}

TemplateOutput::~TemplateOutput() = default;

void TemplateOutput::WriteRaw(std::string_view bytes) {
    // The check runs before appending, so the stream never grows past limitBytes_; a write that
    // would do so is refused whole.
    if (stream_.size() + bytes.size() > limitBytes_) {
        throw ESestava("Výstup sestavy by přesáhl " + std::to_string(limitBytes_) +
                       " bajtů; šablona se nejspíš zacyklila (.GO, záhlaví delší než stránka).");
    }
    stream_.append(bytes);
}

void TemplateOutput::PutText(std::string_view text) {
    for (char c : text)
        Put(uint8_t(c));
}

void TemplateOutput::Put(uint8_t byte) {
    bool consumed = false;
    if (field_ == Field::Numbered) {
        // Digits accumulate while the value is below 254. After "#25" a '5' makes 255, which
        // closeNumbered then skips; a further digit drops the field and is printed itself. Example
        // "#12x": '1' opens the field, '2' makes 12, and 'x' prints text 12 and then itself.
        if (isDigit(byte) && number_ < 254) {
            number_ = uint16_t(number_ * 10 + (byte - '0'));
            consumed = true;
        } else if (isDigit(byte)) {
            field_ = Field::None; // the number ran past the last numbered text: nothing is printed
        } else {
            closeNumbered();
        }
    } else if (field_ == Field::Name) {
        if (isNameByte(byte)) {
            name_ += char(byte);
            consumed = true;
        } else {
            closeName();
        }
    } else if (expression_) {
        // A line end also closes an unterminated expression and evaluates it; only '}' is
        // swallowed, so a line feed still counts as a line.
        if (byte == kLineFeed || byte == kCarriageReturn || byte == kFormFeed || byte == '}') {
            finishExpression();
            consumed = byte == '}';
        } else {
            expression_->PridejZnak(char(byte));
            consumed = true;
        }
    }
    if (!consumed) {
        // Bytes no field took are scanned afresh, so a '#' that closes one field can start the
        // next.
        if (hashPending_)
            afterHash(byte);
        else
            putNormal(byte);
    }
    // With paging off, line_ is pinned to 3 and never reaches kPageLength. The test follows the
    // byte, so the line feed that brings line_ to 64 starts the break at once.
    if (!paging_)
        line_ = 3;
    else if (line_ >= kPageLength && !breakInProgress_)
        pageBreak();
}

void TemplateOutput::putNormal(uint8_t byte) {
    switch (byte) {
    case kLineFeed:
        ++line_;
        ++lineCount_;
        WriteRaw("\n");
        break;
    case kFormFeed:
        formFeed();
        break;
    case '#':
        hashPending_ = true;
        break;
    default:
        WriteRaw(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        break;
    }
}

void TemplateOutput::formFeed() {
    // During a page break or with paging off, the form feed is written as it is. Otherwise it only
    // moves line_ to kPageLength, and Put then runs the break that writes the real form feed.
    if (!paging_ || breakInProgress_) {
        WriteRaw("\f");
        return;
    }
    // Fill the page so that the footers (printed by the page break that follows) stand at its foot.
    while (line_ < kPageLength) {
        ++line_;
        ++lineCount_;
        // Without footers the fill lines are counted but not written, since the break follows
        // immediately.
        if (footersPresent_)
            WriteRaw("\r\n");
    }
}

void TemplateOutput::afterHash(uint8_t byte) {
    hashPending_ = false;
    std::string page = std::to_string(page_);
    // With page_ 7, "#:" gives "   7", "#+" gives "8", "#-" gives "6" and "#/" gives "7/". A
    // control byte or space gives "7" followed by that byte, written raw, so a line feed here is
    // not counted.
    if (byte >= 1 && byte <= 32) {
        WriteRaw(page + char(byte));
    } else if (byte == '#') {
        WriteRaw("#");
    } else if (byte == '*') {
        // The position is taken before the four '#' are written, so FillPageCount finds them at
        // exactly that offset.
        placeholders_.push_back(stream_.size());
        WriteRaw("####");
    } else if (byte == '+') {
        WriteRaw(std::to_string(page_ + 1));
    } else if (byte == '-') {
        WriteRaw(std::to_string(page_ - 1));
    } else if (byte == '/') {
        WriteRaw(page + "/");
    } else if (byte == ':') {
        WriteRaw(page.size() < 4 ? std::string(4 - page.size(), ' ') + page : page);
    } else if (isDigit(byte)) {
        field_ = Field::Numbered;
        number_ = uint16_t(byte - '0');
    } else if ((isLetter(byte) || byte == '_' || byte == '.') && host_.HasDataEvaluator()) {
        field_ = Field::Name;
        name_.assign(1, char(byte));
    } else if (byte == '{') {
        expression_ = host_.NewExpressionEvaluator();
    } else {
        WriteRaw(std::string("#") + char(byte));
    }
}

void TemplateOutput::closeNumbered() {
    field_ = Field::None;
    if (number_ < 254) {
        if (const std::string* text = host_.NumberedText(number_))
            WriteRaw(*text);
    }
}

void TemplateOutput::closeName() {
    field_ = Field::None;
    std::string upper = name_;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    std::optional<expr::ExpressionValue> value = host_.FieldValue(upper);
    // An unknown name is printed back as '#' and the name as it was typed. A number is formatted
    // to width 16 and then stripped of its blanks.
    if (!value)
        WriteRaw("#" + name_);
    else if (value->kind == expr::kKindNumber)
        WriteRaw(trimBlanks(numberText(value->number, 16)));
    else
        WriteRaw(value->text);
}

void TemplateOutput::finishExpression() {
    // The evaluator is moved out first, so expression_ is cleared even when compiling or running
    // fails. On any error the expression prints nothing.
    std::unique_ptr<TPrintVyhodnocovac> evaluator = std::move(expression_);
    if (evaluator->Preloz(evaluator->SbiranyText()) != 0)
        return;
    uint8_t error = 0;
    int kind = expr::kKindText;
    evaluator->Vyhodnot(error, kind);
    if (error != 0)
        return;
    if (kind == expr::kKindNumber)
        WriteRaw(trimBlanks(numberText(evaluator->VysledekCislo(), 16)));
    else
        WriteRaw(evaluator->VysledekText());
}

std::string TemplateOutput::numberText(double value, int width) const {
    return expr::NumberToText(value, width, formats_.decimalSeparator);
}

void TemplateOutput::pageBreak() {
    {
        // The flag covers footers and headers, so their own Put calls neither break again nor
        // treat form feeds as page fills. It is cleared even if they throw.
        FlagGuard inProgress(breakInProgress_);
        host_.PrintFooters();
        WriteRaw("\f");
        ++page_;
        line_ = 1;
        host_.PrintHeaders();
    }
}

void TemplateOutput::AdvancePage() {
    WriteRaw("\f");
    ++page_;
    line_ = 1;
}

void TemplateOutput::FillPageCount() {
    std::string text = std::to_string(page_);
    // Counts under four digits are padded with spaces to fill the four '#', so 12 becomes "12  ".
    if (page_ < 10000 && text.size() < 4)
        text.append(4 - text.size(), ' ');
    for (size_t pos : placeholders_) {
        // A placeholder is skipped when it no longer reads "####", or when a longer number would
        // run past the stream or over non-space bytes.
        if (pos > stream_.size() || stream_.size() - pos < text.size())
            continue;
        if (stream_.compare(pos, 4, "####") != 0)
            continue;
        if (stream_.find_first_not_of(' ', pos + 4) < pos + text.size())
            continue;
        stream_.replace(pos, text.size(), text);
    }
    placeholders_.clear();
}

std::vector<std::string> TemplateOutput::Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < stream_.size()) {
        char c = stream_[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(stream_.substr(start, i - start));
            // CR directly followed by LF is one break, so "a\r\nb" gives two lines, not three.
            i += (c == '\r' && i + 1 < stream_.size() && stream_[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < stream_.size())
        lines.push_back(stream_.substr(start));
    return lines;
}

} // namespace rozpisky::sablona

// The report engine: turns a print template and named data values into printed lines.
#include "TSestava.h"

#include "ESestava.h"
#include "ExpressionNumberText.h"
#include "GlobalniPromenne.h"
#include "TPrintVyhodnocovac.h"
#include "TemplateReader.h"

#include <exception>

namespace rozpisky {

namespace {

// Iterations of one .GO in a row that may pass without printing a line before the end list is refused
// (a .GO whose text is a .SET or a condition that stays false would otherwise never end).
constexpr int kGoIdleLimit = 1000;

} // namespace

// `volby_` is declared first, so it is already moved in when the width reads it: a width of 15
// becomes 28, and 40 stays 40.
TSestava::TSestava(SestavaVolby volby)
    : volby_(std::move(volby)), sirkaRadku_(volby_.delkaRadku < 20 ? 28 : volby_.delkaRadku),
      output_(*this, volby_.formaty, volby_.limitVystupu) {
    // Emptied here so that .SET values of an earlier report are not seen by this one.
    ZrusGlobalniPromenne();
}

TSestava::~TSestava() {
    try {
        // Exceptions are swallowed here because a destructor must not throw.
        Dokonci();
    } catch (const std::exception&) {
        // A report destroyed without being finished by its owner has no one left to tell.
    }
    ZrusGlobalniPromenne();
}

void TSestava::NastavVyhodnocovac(TVyhodnocovac* evaluator, bool owns) {
    // The same evaluator passed again only changes ownership: release gives it up without deleting
    // it.
    if (vlastniData_.get() == evaluator) {
        if (!owns)
            (void)vlastniData_.release();
    } else {
        // Any other evaluator the report owned is freed here, even when the new one is not owned.
        vlastniData_.reset(owns ? evaluator : nullptr);
    }
    data_ = evaluator;
}

void TSestava::ZpracujSablonu(const std::vector<std::string>& lines) {
    using sablona::LineKind;
    int radek = 0;
    for (const std::string& line : lines) {
        // Template lines are counted from 1 for the header message, including remarks and ignored
        // lines.
        ++radek;
        sablona::TemplateLine t = sablona::ReadTemplateLine(line);
        switch (t.kind) {
        case LineKind::EndOfTemplate:
            // The lines after the end of the template are never read, but the header room is still
            // checked.
            checkHeaderRoom();
            return;
        case LineKind::Remark:
        case LineKind::Ignored:
            break;
        case LineKind::Footer1:
            zapati1_.push_back(std::move(t.text));
            noteFooters();
            break;
        case LineKind::Footer2:
            zapati2_.push_back(std::move(t.text));
            noteFooters();
            break;
        case LineKind::Header1:
            // The first header prints at once and is also kept for the later pages; the second
            // header is only kept.
            noteHeaderLine(t.text, radek);
            zahlavi1_.push_back(t.text);
            printPlainLine(t.text);
            break;
        case LineKind::Header2:
            noteHeaderLine(t.text, radek);
            zahlavi2_.push_back(std::move(t.text));
            break;
        case LineKind::PrintNow:
            printPlainLine(t.text);
            break;
        case LineKind::EndList:
            konec_.push_back(std::move(t.text));
            break;
        case LineKind::NoPaging:
            output_.SetPagingOff();
            break;
        case LineKind::Macro:
            // A macro counts as present from its first line, even when that line prints nothing.
            if (!makra_[size_t(t.macro)])
                makra_[size_t(t.macro)].emplace();
            makra_[size_t(t.macro)]->push_back(std::move(t.text));
            break;
        case LineKind::Plain:
            // Plain lines print as read, not as the text returned by the reader.
            printPlainLine(line);
            break;
        }
    }
    checkHeaderRoom();
}

void TSestava::noteHeaderLine(const std::string& text, int radek) {
    // .SET lines print nothing, so they take no room on a page.
    if (sablona::ReadLineCondition(text).kind == sablona::ConditionKind::Set)
        return;
    ++radkuZahlavi_;
    // Only the first template line at which the headers reach a full page minus one line is
    // recorded.
    if (radkuZahlavi_ == kDelkaStranky - 1 && zahlaviPlneNaRadku_ == 0)
        zahlaviPlneNaRadku_ = radek;
}

void TSestava::checkHeaderRoom() const {
    // Without paging no page break repeats the headers, so any number of header lines is allowed.
    if (zahlaviPlneNaRadku_ == 0 || !output_.Paging())
        return;
    const std::string sablona =
        volby_.nazevSablony.empty() ? std::string("Šablona") : "Šablona \"" + volby_.nazevSablony + "\"";
    throw ESestava(sablona + ", řádek " + std::to_string(zahlaviPlneNaRadku_) + ": záhlaví stránky (.HH a .H2) má " +
                   std::to_string(radkuZahlavi_) + " řádků; stránka jich pojme " + std::to_string(kDelkaStranky - 1) +
                   ", takže na ni nezbývá místo pro text.");
}

bool TSestava::MaMakro(int n) const {
    return n >= 0 && n < kPocetMaker && makra_[size_t(n)].has_value();
}

void TSestava::TiskniMakro(int n) {
    if (!MaMakro(n))
        return;
    printLines(*makra_[size_t(n)]);
}

void TSestava::TiskniMakroZnak(char c) {
    TiskniMakro(sablona::MacroIndex(c));
}

const std::string* TSestava::CislovanyText(int index) const {
    if (index < 0 || index > kPosledniCislovanyText || !texty_[size_t(index)])
        return nullptr;
    return &*texty_[size_t(index)];
}

void TSestava::printLines(const Lines& lines) {
    // By index: printing never adds lines to a list, but a copy-free loop must not rely on that.
    for (size_t i = 0; i < lines.size(); ++i)
        printPlainLine(lines[i]);
}

void TSestava::printPlainLine(std::string_view line) {
    sablona::LineCondition condition = sablona::ReadLineCondition(line);
    switch (condition.kind) {
    case sablona::ConditionKind::Unconditional:
        output_.PutText(line);
        break;
    case sablona::ConditionKind::If:
        if (!conditionHolds(condition.expression))
            return;
        output_.PutText(condition.text);
        break;
    case sablona::ConditionKind::Set:
        assign(condition.target, condition.expression);
        return;
    }
    output_.PutText("\r\n");
}

bool TSestava::conditionHolds(const std::string& condition) {
    TPrintVyhodnocovac evaluator(*this, data_, volby_.formaty);
    // A condition that fails to compile, fails to run or gives a text counts as true, so the line
    // still prints.
    if (evaluator.Preloz(condition) != 0)
        return true;
    uint8_t error = 0;
    int kind = expr::kKindText;
    evaluator.Vyhodnot(error, kind);
    if (error != 0 || kind != expr::kKindNumber)
        return true;
    // The number is compared with zero tolerantly, so a tiny rounding remainder counts as zero.
    return !expr::TolerantEqual(evaluator.VysledekCislo(), 0.0);
}

void TSestava::assign(const std::string& target, const std::string& expression) {
    TPrintVyhodnocovac evaluator(*this, data_, volby_.formaty);
    uint8_t error = evaluator.Preloz(expression);
    int kind = expr::kKindText;
    // The program runs only when it compiled; either failure leaves `error` non-zero.
    if (error == 0)
        evaluator.Vyhodnot(error, kind);

    std::string name;
    // A quoted target is a global variable; after an error it keeps its kind, with 0 for a number
    // and the empty text otherwise.
    if (sablona::QuotedTarget(target, name)) {
        TVariableList& variables = ZajistiGlobalniPromenne();
        if (error != 0) {
            const TVariable* existing = variables.Najdi(name);
            if (existing != nullptr && existing->Druh() == expr::kKindNumber)
                variables.NastavCislo(name, 0.0);
            else
                variables.NastavText(name, std::string());
        } else if (kind == expr::kKindNumber) {
            variables.NastavCislo(name, evaluator.VysledekCislo());
        } else {
            variables.NastavText(name, evaluator.VysledekText());
        }
        return;
    }

    // Any other target is a numbered text; indices outside 1-253 are silently ignored.
    int index = sablona::NumberedTarget(target);
    if (index < 1 || index > kPosledniCislovanyText)
        return;
    // A failed evaluation stores the empty text, as a failed compilation does.
    if (error != 0)
        texty_[size_t(index)] = std::string();
    else if (kind == expr::kKindNumber)
        texty_[size_t(index)] = expr::NumberToText(evaluator.VysledekCislo(), 12, volby_.formaty.decimalSeparator);
    else
        texty_[size_t(index)] = evaluator.VysledekText();
}

void TSestava::Dokonci() {
    if (dokonceno_)
        return;
    dokonceno_ = true;

    // The last footer prints only when the current page already holds lines; .NAME footer lines
    // are skipped.
    if (output_.Line() > 1) {
        for (size_t i = 0; i < zapati1_.size(); ++i) {
            if (!sablona::StartsWithNoCase(zapati1_[i], ".NAME"))
                printPlainLine(zapati1_[i]);
        }
        // When the footer filled the page, the next page is started before the end list.
        if (output_.Line() >= kDelkaStranky)
            output_.AdvancePage();
    }
    // The first header and footer are dropped before the end list, so page breaks inside it print
    // only the second ones.
    zahlavi1_.clear();
    zapati1_.clear();
    noteFooters();

    // The list is moved out and `konec_` is left empty, so nothing printed by the end list can
    // change the list being walked.
    Lines endList = std::move(konec_);
    konec_.clear();
    printEndList(endList);

    // After the end list every list and macro is emptied, so later page breaks and TiskniMakro
    // print nothing from the template.
    zahlavi1_.clear();
    zahlavi2_.clear();
    zapati1_.clear();
    zapati2_.clear();
    noteFooters();
    for (auto& macro : makra_)
        macro.reset();

    DoplnPocetStran();
}

void TSestava::printEndList(const Lines& endList) {
    using sablona::EndLineKind;
    for (size_t i = 0; i < endList.size(); ++i) {
        sablona::EndListLine line = sablona::ReadEndListLine(endList[i]);
        switch (line.kind) {
        case EndLineKind::GoTo: {
            // A negative target counts back from the page length: with 64 lines, -3 gives 61.
            long long target = line.target < 0 ? line.target + kDelkaStranky : line.target;
            int idle = 0;
            while (output_.LineCount() < target) {
                long long before = output_.LineCount();
                printPlainLine(line.hasText ? std::string_view(line.text) : std::string_view());
                // The idle count restarts whenever a pass prints a line; only more than 1000 idle
                // passes in a row end the report.
                idle = output_.LineCount() == before ? idle + 1 : 0;
                if (idle > kGoIdleLimit)
                    throw ESestava("Řádek \"" + endList[i] +
                                   "\" konce sestavy netiskne žádné řádky a nikdy by neskončil.");
            }
            break;
        }
        case EndLineKind::BlockStart: {
            // The block runs to the next block end, or to the end of the list when there is none;
            // only the lines between are counted.
            size_t end = i + 1;
            while (end < endList.size() && sablona::ReadEndListLine(endList[end]).kind != EndLineKind::BlockEnd)
                ++end;
            long long blockLines = static_cast<long long>(end - i - 1);
            if (output_.Paging() && output_.Line() + blockLines >= kDelkaStranky)
                output_.Put(12);
            break;
        }
        // A block end does nothing by itself; its lines print as they come.
        case EndLineKind::BlockEnd:
            break;
        case EndLineKind::Plain:
            printPlainLine(endList[i]);
            break;
        }
    }
}

void TSestava::DoplnPocetStran() {
    output_.FillPageCount();
}

void TSestava::DejVystup(std::vector<std::string>& lines) const {
    lines = output_.Lines();
}

void TSestava::noteFooters() {
    // The output learns whether any footer list holds lines, and this flag is kept up to date
    // after each change to the lists.
    output_.SetFootersPresent(!zapati1_.empty() || !zapati2_.empty());
}

std::optional<expr::ExpressionValue> TSestava::FieldValue(const std::string& name) {
    if (data_ == nullptr)
        return std::nullopt;
    try {
        // This path mirrors the data lookup of TPrintVyhodnocovac: handle 0 or a failed read gives
        // no value.
        int32_t handle = data_->NajdiPromennou(name);
        if (handle == 0)
            return std::nullopt;
        int kind = expr::kKindText;
        if (!data_->DejPromennou(handle, kind))
            return std::nullopt;
        expr::ExpressionValue value;
        value.kind = kind == expr::kKindNumber ? expr::kKindNumber : expr::kKindText;
        if (value.kind == expr::kKindNumber)
            value.number = data_->VysledekCislo();
        else
            value.text = data_->VysledekText();
        return value;
    } catch (const std::exception&) {
        return std::nullopt; // errors of the data evaluator count as an unknown name
    }
}

std::unique_ptr<TPrintVyhodnocovac> TSestava::NewExpressionEvaluator() {
    return std::make_unique<TPrintVyhodnocovac>(*this, data_, volby_.formaty);
}

void TSestava::PrintFooters() {
    // A page break starts here: with headers that fill a page it would never end.
    checkHeaderRoom();
    printLines(zapati1_);
    printLines(zapati2_);
}

void TSestava::PrintHeaders() {
    // The second header prints before the first one on every new page.
    printLines(zahlavi2_);
    printLines(zahlavi1_);
}

} // namespace rozpisky

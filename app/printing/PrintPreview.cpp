// The print preview's copy count rules and its print operation.
#include "printing/PrintPreview.h"

#include "platform/DateTimeNumber.h"
#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "printing/Vytiskni.h"
#include "shell/TDataModule1.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"
#include "store/dbf/TableTransaction.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace rozpisky {

namespace {

// The whole number of a text (blanks around allowed), or nothing.
std::optional<int> WholeNumber(const std::string& text) {
    // Only spaces count as surrounding blanks, not tabs. For example, " +12 " gives 12. "12a"
    // fails because ptr stops before last, and a value that does not fit in an int fails with
    // result_out_of_range.
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::nullopt;
    const auto end = text.find_last_not_of(' ') + 1;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    if (*first == '+')
        ++first;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        return std::nullopt;
    return value;
}

} // namespace

PrintPreview::PrintPreview(PrintPreviewContext context) : context_(std::move(context)) {
    // An empty clock falls back to the system's Now.
    if (!context_.now)
        context_.now = Now;
}

// The lambdas hold dataModule by reference, so the data module must outlive the preview. The
// journal path makes closing a document and recording its print moment one transaction.
PrintPreview::PrintPreview(TDataModule1& dataModule, std::filesystem::path libraryDir)
    : PrintPreview(PrintPreviewContext{dataModule.DBDoklad,
                                       dataModule.Konfigurace,
                                       dataModule,
                                       dataModule.dialogs(),
                                       std::move(libraryDir),
                                       [&dataModule] { return dataModule.tabulky().VsechnyDokladyUzavreny(); },
                                       [&dataModule] { dataModule.tabulky().UzavritVsechnyDoklady(); },
                                       {},
                                       std::chrono::milliseconds(50),
                                       dataModule.tabulky().cestaZurnalu()}) {}

void PrintPreview::NastavKopie(int n) {
    pocetKopii_ = n;
    // Only the UpDown position is kept to the range. For n = 150, the position is 100 while
    // PocetKopii and Edit1 stay at 150.
    position_ = std::clamp(n, kMinCopies, kMaxCopies);
    const std::string text = std::to_string(n);
    if (edit1_ != text)
        edit1_ = text;
}

void PrintPreview::UpDown1Click(UpDownButton button) {
    // With Edit1 "7" and Down, the position becomes 7 and then 6. With "abc", the old position
    // moves. With "250", the position is held at 100 and Up leaves it at 100.
    if (const auto shown = WholeNumber(edit1_))
        position_ = std::clamp(*shown, kMinCopies, kMaxCopies);
    position_ = std::clamp(position_ + (button == UpDownButton::Up ? 1 : -1), kMinCopies, kMaxCopies);
    edit1_ = std::to_string(position_);
    // Edit1 was just written from position_, so this yields position_, a value from 1 to 100.
    pocetKopii_ = WholeNumber(edit1_).value_or(0);
}

bool PrintPreview::Button1Click() {
    dbf::Table& doklad = context_.DBDoklad;

    // Closing all documents happens before the question is asked and outside the transaction
    // below, so it stays done even if the user then answers No.
    if (TiskSouhrnu && context_.konfigurace.UzavritPredTiskemVsechnyDoklady && !context_.VsechnyDokladyUzavreny()) {
        context_.dialogs.information("Tisk souhrnu dokladů.", "Všechny doklady budou uzavřeny.");
        context_.UzavritVsechnyDoklady();
    }

    bool printed = false;
    // Decided once, before asking, from the document's state at that moment.
    const bool close = !DotazPredTiskem.empty() && !doklad.asBoolean("UZAVREN");
    // Answering No clears only TiskSouhrnu; the question and ZapsatDatumTisku stay for the next
    // attempt.
    if (close && !context_.dialogs.question("Tisk dokladu.", DotazPredTiskem)) {
        TiskSouhrnu = false;
        return false;
    }
    {
        // The transaction covers only the document table. Commit runs only after closing, printing
        // and dating have all returned without an exception.
        std::optional<dbf::TableTransaction> tx;
        if (!context_.journalPath.empty())
            tx.emplace(context_.journalPath, std::initializer_list<dbf::Table*>{&doklad});
        // Saved because PrintAndRecord clears the question, and may clear the switch, before a
        // later write or the commit throws.
        const bool dated = zapsatDatumTisku_;
        const std::string question = DotazPredTiskem;
        try {
            if (close) {
                doklad.edit();
                doklad.setBoolean("UZAVREN", true);
                doklad.post();
            }
            printed = PrintAndRecord();
            if (tx)
                tx->commit();
        } catch (...) {
            // Taken back with the document: the next "Tisk" asks and records again.
            zapsatDatumTisku_ = dated;
            DotazPredTiskem = question;
            TiskSouhrnu = false;
            throw;
        }
    }

    // Reached on every path that does not throw, whether the print succeeded or failed.
    TiskSouhrnu = false;
    return printed;
}

bool PrintPreview::PrintAndRecord() {
    // The question is cleared even when Vytiskni reports a failure.
    const bool printed = Vytiskni(lines_, pocetKopii_, context_.konfigurace, context_.libraryDir, context_.log,
                                  context_.dialogs, context_.linePause);
    DotazPredTiskem.clear();
    // After a failed print the switch stays set, so the next successful print records the moment.
    if (printed && zapsatDatumTisku_) {
        dbf::Table& doklad = context_.DBDoklad;
        doklad.edit();
        doklad.setFloat("DatTisku", context_.now());
        doklad.post();
        zapsatDatumTisku_ = false;
    }
    return printed;
}

bool PrintPreview::Tisk() {
    try {
        return Button1Click();
    } catch (const std::exception& e) {
        context_.log.ZapisDoLogu(std::string("Chyba TTiskForm.Button1Click: ") + e.what());
        context_.dialogs.warning("Tisk", std::string("Chyba: ") + e.what());
        return false;
    }
}

void PrintPreview::FormClose() {
    // A summary previewed and left without printing must not make the next document print close every document.
    TiskSouhrnu = false;
    context_.log.ZapisDoLogu("Tisk ukoncen.");
}

} // namespace rozpisky

// The print preview TTiskForm without pixels: its lines, the copy count of Edit1/UpDown1, the caller's question
// and switches, and the print operation of "Tisk" (Button1Click).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rozpisky {

class Dialogs;
class LogSink;
class TDataModule1;
struct Konfigurace;
namespace dbf {
class Table;
}

// What the preview works on; every reference must outlive the preview.
struct PrintPreviewContext {
    dbf::Table& DBDoklad;             // the shared document table; its current record is the printed document
    const Konfigurace& konfigurace;   // printer options and UzavritPredTiskemVsechnyDoklady
    LogSink& log;                     // the event log
    Dialogs& dialogs;                 // boxes and the hourglass
    std::filesystem::path libraryDir; // where the printer libraries live (the executable's directory)
    std::function<bool()> VsechnyDokladyUzavreny; // true when no document of DBDoklad is open
    std::function<void()> UzavritVsechnyDoklady;  // closes every open document of DBDoklad
    std::function<double()> now;                  // the current date-time number; the system clock when empty
    std::chrono::milliseconds linePause{50};      // pause before each Bluetooth line
    // The rollback journal of the program folder: closing a document and recording its print moment are stored
    // together through it. Empty: the two posts are made one by one (a preview over a table of its own).
    std::string journalPath;
};

// One preview for the whole run. A caller clears and fills Lines(), sets the copies, the question and the
// switches, and shows the form; "Tisk" runs Button1Click. Single-threaded (the user-interface thread).
class PrintPreview {
public:
    enum class UpDownButton { Up, Down };
    // The range of UpDown1 (the toolkit's default maximum).
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 100;

    // FormCreate: TiskSouhrnu, ZapsatDatumTisku and DotazPredTiskem cleared; Edit1 "1", PocetKopii 1.
    explicit PrintPreview(PrintPreviewContext context);
    // The preview of the application: the data module's DBDoklad, options, event log, dialogs and the closing of
    // all documents; the printer libraries from `libraryDir`.
    PrintPreview(TDataModule1& dataModule, std::filesystem::path libraryDir);

    // Memo1's lines: UTF-8 text, possibly with raw control bytes below 128.
    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }

    // Sets PocetKopii to n and shows n in Edit1 (the text is only replaced when it differs); UpDown1 moves to n
    // kept to its range.
    void NastavKopie(int n);
    void NastavZapisDataTisku(bool on) { zapsatDatumTisku_ = on; }
    int PocetKopii() const { return pocetKopii_; }
    bool ZapsatDatumTisku() const { return zapsatDatumTisku_; }

    // Edit1 as the person edits it. Typing changes only the text; PocetKopii follows at the next UpDown1 click.
    const std::string& Edit1Text() const { return edit1_; }
    void SetEdit1Text(std::string text) { edit1_ = std::move(text); }
    // A click on UpDown1: the position is taken from Edit1 when it holds a whole number (kept to the range; text
    // that is no number leaves the position as it was), moved one step (never below kMinCopies or above kMaxCopies) and
    // shown in Edit1; then PocetKopii becomes the number in Edit1.
    void UpDown1Click(UpDownButton button);

    // Confirmation question before a document is printed and closed; empty for none. Set by the caller.
    std::string DotazPredTiskem;
    // The print is the returned-packaging summary, which may close all documents. Set by the caller.
    bool TiskSouhrnu = false;

    // "Tisk":
    // 1. TiskSouhrnu with UzavritPredTiskemVsechnyDoklady on and an open document: information box
    //    "Všechny doklady budou uzavřeny." (title "Tisk souhrnu dokladů."), then every document is closed.
    // 2. No question: print. A question and the current document open: ask it (title "Tisk dokladu."); on Yes
    //    close the document (UZAVREN, posted) and print; on No nothing more happens and the switch and the
    //    question stay. A question and the document already closed: print without asking.
    // 3. After a print the question is cleared. Only when the print succeeded and ZapsatDatumTisku is set, the
    //    current document's DatTisku becomes the current date-time and the switch is cleared; after a failed
    //    print the switch stays, so the next successful "Tisk" records the moment.
    // 4. TiskSouhrnu is cleared.
    // Steps 2 and 3 change the document all or nothing (with a journal path): closed and, when it printed, dated;
    // or, when a write fails or the program ends in between, as it was (the lines may have been printed).
    // Returns true when the lines were printed. Print failures are reported by Vytiskni; table errors throw.
    bool Button1Click();
    // "Tisk" as the form presses it: Button1Click, with a table error (nothing of the document changed, see
    // above) logged as "Chyba TTiskForm.Button1Click: <text>" and shown in a "Tisk" box. Returns true when the
    // lines were printed and stored as printed.
    bool Tisk();

    // FormKeyUp: true when the key (code 45) closes the form.
    static bool FormKeyUp(int key) { return key == 45; }
    // FormClose: clears TiskSouhrnu (a summary left without printing) and logs "Tisk ukoncen.".
    void FormClose();

private:
    bool PrintAndRecord();

    PrintPreviewContext context_;
    std::vector<std::string> lines_;
    std::string edit1_ = "1";
    int position_ = 1; // UpDown1's position
    int pocetKopii_ = 1;
    bool zapsatDatumTisku_ = false;
};

} // namespace rozpisky

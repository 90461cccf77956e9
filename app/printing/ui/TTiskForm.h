// The print preview "Náhled sestavy": the lines to print in a fixed-pitch font, the copy count, print and back.
#pragma once

#include "printing/PrintPreview.h"
#include "shell/ui/TForm.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace rozpisky {

// One instance for the whole run. A caller clears and fills preview().Lines(), sets the copies, the question
// and the switches on preview(), and shows the form; Memo1 shows the lines as the configured printer puts them
// on paper (NahledRadku: a character the printer lacks shows its stand-in). Memo1 and Edit1 take the preview's
// lines and copies on
// every show, and again when the form, left open, is brought back to the front with other lines. "Tisk" (Button1, also
// Enter) runs preview().Button1Click(); "Zpět" (Button2, also Escape) and key 45 close the form.
//
// Controls (object names): Memo1 (read-only text), Label1 "Počet kopií:", Edit1 (the copy count as typed),
// UpDown1 (a pair of arrow buttons UpDown1Up / UpDown1Down beside Edit1), Button1 "Tisk", Button2 "Zpět".
class TTiskForm : public TForm {
    Q_OBJECT
public:
    explicit TTiskForm(TAplikace& app);

    // The preview's lines, copies, question and switches, and the print operation of "Tisk".
    PrintPreview& preview() { return preview_; }

    // Shows the preview prepared for DBDoklad's current record and ties it to that document: "Tisk" closes and
    // dates that document only while it is still DBDoklad's current record, and otherwise refuses with a warning
    // and prints nothing (the preview may have stayed open, or come back, while the driver moved to another
    // document).
    void ZobrazitProDoklad();
    // Shows the preview prepared for a print that belongs to no document (the route summaries).
    void ZobrazitSestavu();

    // How a print line appears in Memo1: UTF-8 text as it is (damaged sequences as U+FFFD); a CR LF inside the
    // line breaks it as on the printer; every other control byte below 32 except the tab, and 127, as its
    // visible Unicode control picture (ESC as U+241B), so that printer control codes neither break the line nor
    // vanish.
    static QString zobrazitelnyRadek(const std::string& line);

    // Memo1 shows whole lines of this many characters: its fixed-pitch font takes the largest pixel size (within
    // kNejmensiPismo..kNejvetsiPismo) at which they fit Memo1's width, which follows the form and so the screen.
    static constexpr int kZnakuNaRadek = 32;
    static constexpr int kNejmensiPismo = 6;
    static constexpr int kNejvetsiPismo = 16;
    // The pixel size at which kZnakuNaRadek characters of the font fit into `sirka` pixels.
    static int velikostPisma(const QFont& font, int sirka);

    void Button1Click();
    void Button2Click();
    // A click on UpDown1's upper (true) or lower (false) arrow.
    void UpDown1Click(bool up);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool FormKeyUp(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prizpusobitPismo();
    void vytvoritOvladace();
    // Edit1 shows the preview's Edit1 text.
    void obnovitEdit1();
    // Memo1 shows the preview's lines from the top.
    void naplnitMemo1();

    // The document a preview was prepared for: its physical record and its key.
    struct Doklad {
        std::int64_t zaznam = -1;
        std::string cislo, rok, typ, sklad, prijem;
        bool operator==(const Doklad&) const = default;
    };
    std::optional<Doklad> aktualniDoklad() const;

    PrintPreview preview_;
    std::optional<Doklad> doklad_;            // set by ZobrazitProDoklad, cleared by ZobrazitSestavu
    std::vector<std::string> zobrazeneRadky_; // the lines Memo1 shows
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* UpDown1 = nullptr;
    QToolButton* upDown1Up_ = nullptr;
    QToolButton* upDown1Down_ = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace rozpisky

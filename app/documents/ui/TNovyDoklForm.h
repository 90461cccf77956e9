// The new-document form: cash receipt for another document, cash expense or universal packaging receipt.
#pragma once

#include "shell/ui/TForm.h"

#include <QChar>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace rozpisky {

// The main menu calls Pripravit and then shows the form. On show the four edit fields are empty, the company
// list is filled (the last company chosen) and the number field holds the next automatic number (disabled) when
// automatic numbering is on. "OK" stores the document: 998 and 999 go to the print preview, 997 continues with
// the document menu and the returned-packaging entry of the new document.
// Controls: Label1 heading; Edit1 number, Edit2 note, Edit3 amount (Label4 its caption, SpeedButton1 its
// calculator), Edit4 variable symbol, ComboBox1 company; Button1 "OK", Button2 "Zpět".
class TNovyDoklForm : public TForm {
    Q_OBJECT
public:
    explicit TNovyDoklForm(TAplikace& app);

    // Prepares the form for one kind of device-made document before it is shown: the document type (999, 998
    // or 997), the form caption, the heading label, and whether the amount label and field are shown.
    void Pripravit(int typDokladu, const QString& caption, const QString& heading, bool castkaViditelna);
    int typDokladu() const { return typDokladu_; }

    // Whether a typed character is kept by the number field (digits, backspace, tab, Enter) or, with
    // `decimalSeparator` set, by the amount field (the same plus that separator).
    static bool PovolenyZnak(QChar ch, QChar decimalSeparator = QChar());

    // "OK": UlozDoklad.
    void Button1Click();
    // "Zpět": clears the number, note and amount and closes.
    void Button2Click();
    // The calculator on the amount field.
    void SpeedButton1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void vymazatPolozky();
    // The position in the company list of the company most of the route sheet's documents (types below 990)
    // belong to; -1 when no configured company matches. "Pro firmu" starts on it.
    int firmaRozpisky() const;
    void zobrazitNahled();

    int typDokladu_ = 999;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace rozpisky

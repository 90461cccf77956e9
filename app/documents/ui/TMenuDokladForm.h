// The document menu: one document's amounts and the actions allowed on it.
#pragma once

#include "documents/DocumentMenu.h"
#include "shell/ui/TForm.h"

#include <QString>

class QFont;
class QLabel;
class QPushButton;
class QToolButton;

namespace rozpisky {

// Works on DBDoklad's current record (chosen in the document list); the states, texts and flows come from
// documents::DocumentMenu. Controls: DBText1..DBText5 show CISLODOKL, CELKEM, ZAOBALY, ZAPLACENO and Uhrada,
// Label7 the delivery point; the navigator DBNavigator1 has only its previous (nbPrior) and next (nbNext) buttons;
// Button1 "Detail dokladu", Button2 "Vrácené obaly", Button3 "Příjem hotovosti", Button4 "Obalové konto
// zákazníka", Button5 "Tisk dokladu", Button6 "Zpět".
//
// Each show and each activation puts the address filter on the current document again before the state is
// computed, so that returning from a sub-form that removed the filter (the detail, the cash receipt) shows this
// document's delivery point and not the first address's.
class TMenuDokladForm : public TForm {
    Q_OBJECT
public:
    explicit TMenuDokladForm(TAplikace& app);

    // ObnovStavDokladu: the labels and the enabled states of the current document.
    void ObnovStavDokladu();
    // Navigator (and keys 37 / 39): previous / next document.
    void NavigatorPrior();
    void NavigatorNext();

    void Button1Click(); // "Detail dokladu"
    void Button2Click(); // "Vrácené obaly"
    void Button3Click(); // "Příjem hotovosti"
    void Button4Click(); // "Obalové konto zákazníka"
    void Button5Click(); // "Tisk dokladu"

    documents::DocumentMenu& menu() { return menu_; }

    // The text in at most two lines of `sirka` pixels, broken at word boundaries; what does not fit ends the second
    // line with "…".
    static QString dvaRadky(const QString& text, const QFont& font, int sirka);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool FormKeyUp(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Label7 shows odberneMisto_ in its two lines (the whole text as its tool tip).
    void zobrazitMisto();
    // Runs a handler; an error is logged as "Chyba TMenuDokladForm.<handler>: " + text and shown in an error box.
    template <class F> void guarded(const char* handler, const char* title, F&& work);
    void tiskNahledu(const documents::PreviewRequest& request);

    documents::DocumentMenu menu_;
    QString odberneMisto_;
    QLabel* DBText1;
    QLabel* DBText2;
    QLabel* DBText3;
    QLabel* DBText4;
    QLabel* DBText5;
    QLabel* Label7;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
};

} // namespace rozpisky

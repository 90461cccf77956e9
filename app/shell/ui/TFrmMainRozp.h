// The main menu: the first screen, the hub of every function, and the form whose closing ends the program.
#pragma once

#include "shell/ui/TForm.h"

#include <exception>
#include <string>

class QLabel;
class QPushButton;

namespace rozpisky {

// Shows the loaded route sheet's number and enables its entries from the state of the route sheet; both are
// refreshed on every show and every re-activation. Closing it (after "Opravu ukončit program?" answered Yes)
// deletes the running marker; the program entry then ends the message loop.
class TFrmMainRozp : public TForm {
    Q_OBJECT
public:
    explicit TFrmMainRozp(TAplikace& app);

    // The step after construction, once at program start: the splash is shown while the indexes are rebuilt,
    // and stays at least TAplikace::splashMinimum.
    void poVytvoreni();

public slots:
    // The wake-up of a second start: brings the form really on top (the last one shown that is still open, else
    // the main menu) to the front.
    void ZobrazOkno();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool FormKeyUp(int vk) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();

    QPushButton* tlacitko(const char* name, const char* caption);
    // Label1: the route-sheet number, or that none is loaded.
    void zobrazitRozpisku();
    // Enabled states of the entries from DBDoklad and the route sheet's Odeslano.
    void nastavitStavy();
    // With no company configured (Pripojeni.Firma empty) the settings download is shown modally, once the
    // current event is done; at most one is pending or open.
    void zkontrolovatPripojeni();
    void zobrazitNastaveni();
    bool rozpiskaOdeslana() const;
    // The default reporting of an error no handler took: an error box with the text.
    void vychoziChyba(const std::exception& e);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button8;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    bool nastaveniCeka_ = false; // the settings download is pending or shown
};

} // namespace rozpisky

// The running application: the started data module, the document rules held for the run, and every form,
// created once in the fixed order of the program entry.
#pragma once

#include "documents/DataModuleDocuments.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

namespace rozpisky {

class Dialogs;
class TDataModule1;
class TDetailDoklForm;
class TDokladForm;
class TFormNactiRozp;
class TFrmMainRozp;
class TMenuDokladForm;
class TNactiNastavForm;
class TNovyDoklForm;
class TObaloveKontoForm;
class TPosliDataForm;
class TPrenosForm;
class TPrijemHotForm;
class TTiskForm;
class TVraceneObalyForm;

// Owns the forms; the data module (started with DataModuleCreate) must outlive it. The destructor deletes the
// forms; the caller runs DataModuleDestroy afterwards.
class TAplikace {
public:
    explicit TAplikace(TDataModule1& dataModule);
    ~TAplikace();
    TAplikace(const TAplikace&) = delete;
    TAplikace& operator=(const TAplikace&) = delete;

    // Creates every form once: the main menu (which rebuilds the indexes behind the splash), the document
    // list, the document menu, the transfers menu, the detail, the returned packaging, the cash receipt, the
    // packaging account, the route-sheet download, the upload, the settings download, the print preview and
    // the new-document form.
    void VytvoritFormulare();
    // Deletes and creates anew the three forms whose grids take the configured column layouts (the document
    // list, the returned packaging and the packaging account), after a settings download.
    void VytvoritGridFormulare();

    // The open forms in the order they came to the front: a form joins (or moves to the end) when it is shown or
    // brought forward, and leaves when it is closed or hidden. AktivniOkno follows the end of this order, so it
    // never names a closed form.
    void formularVpredu(QWidget* form);
    void formularZavren(QWidget* form);
    // The form really on top: the last open form of the order, or the main menu when none is open.
    QWidget* horniFormular() const;
    // The last form of the order, visible or not (null when none); a form being hidden is still in it.
    QWidget* posledniOtevreny() const;
    // On a handheld-sized screen every form makes room for the on-screen keyboard while it is shown (its
    // buttons stay above it) and takes the whole screen again when it goes. keyboard: the keyboard's band in
    // screen coordinates, empty when none is shown. VytvoritFormulare connects this to Qt's input method.
    void klavesniceZmenena(const QRect& keyboard);

    TDataModule1& dm;
    Dialogs& dialogs;
    documents::DataModuleDocuments documents; // the storing rules live as long as the application
    QPointer<QWidget> AktivniOkno;            // the form shown last

    // The shortest time the splash stays on screen while the main menu rebuilds the indexes at creation.
    static constexpr std::chrono::milliseconds kSplashMinimum{1000};
    std::chrono::milliseconds splashMinimum = kSplashMinimum;

    TFrmMainRozp* FrmMainRozp = nullptr;
    TDokladForm* DokladForm = nullptr;
    TMenuDokladForm* MenuDokladForm = nullptr;
    TPrenosForm* PrenosForm = nullptr;
    TDetailDoklForm* DetailDoklForm = nullptr;
    TVraceneObalyForm* VraceneObalyForm = nullptr;
    TPrijemHotForm* PrijemHotForm = nullptr;
    TObaloveKontoForm* ObaloveKontoForm = nullptr;
    TFormNactiRozp* FormNactiRozp = nullptr;
    TPosliDataForm* PosliDataForm = nullptr;
    TNactiNastavForm* NactiNastavForm = nullptr;
    TTiskForm* TiskForm = nullptr;
    TNovyDoklForm* NovyDoklForm = nullptr;

private:
    void smazatFormulare();
    void nastavitAktivniOkno();

    std::vector<QPointer<QWidget>> otevreneFormulare_;
    std::unique_ptr<QObject> sledovaniKlavesnice_; // the connections to the input method live as long as it
};

} // namespace rozpisky

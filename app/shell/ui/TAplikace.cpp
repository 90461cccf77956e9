// The running application: the started data module, the document rules held for the run, and every form,
// created once in the fixed order of the program entry.
#include "shell/ui/TAplikace.h"

#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "platform/ui/TouchStyle.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TFrmMainRozp.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>
#include <cstdint>

namespace rozpisky {

TAplikace::TAplikace(TDataModule1& dataModule) : dm(dataModule), dialogs(dataModule.dialogs()), documents(dataModule) {
    // The touch style is installed before any form exists, so every form is built with it.
    TouchStyle::nainstalovat(); // scroll bars a finger can hit
}

TAplikace::~TAplikace() {
    // Dropping the watcher first cuts its signal connections, so a keyboard change cannot reach
    // klavesniceZmenena while the form pointers below point at deleted forms.
    sledovaniKlavesnice_.reset(); // no keyboard change reaches the forms while they go
    smazatFormulare();
}

void TAplikace::VytvoritFormulare() {
    // The forms follow the on-screen keyboard from the start (a form may open modally during the creation).
    if (!sledovaniKlavesnice_) {
        // This object only serves as the context of the two connections; destroying it disconnects
        // both.
        sledovaniKlavesnice_ = std::make_unique<QObject>();
        if (QInputMethod* im = QGuiApplication::inputMethod()) {
            // Both a visibility change and a moved keyboard rectangle resize the forms to the room
            // left by the current keyboard strip.
            auto follow = [this] { klavesniceZmenena(TForm::pasKlavesnice()); };
            QObject::connect(im, &QInputMethod::visibleChanged, sledovaniKlavesnice_.get(), follow);
            QObject::connect(im, &QInputMethod::keyboardRectangleChanged, sledovaniKlavesnice_.get(), follow);
        }
    }
    FrmMainRozp = new TFrmMainRozp(*this);
    // The main menu is finished with poVytvoreni before any other form is constructed.
    FrmMainRozp->poVytvoreni();
    DokladForm = new TDokladForm(*this);
    MenuDokladForm = new TMenuDokladForm(*this);
    PrenosForm = new TPrenosForm(*this);
    DetailDoklForm = new TDetailDoklForm(*this);
    VraceneObalyForm = new TVraceneObalyForm(*this);
    PrijemHotForm = new TPrijemHotForm(*this);
    ObaloveKontoForm = new TObaloveKontoForm(*this);
    FormNactiRozp = new TFormNactiRozp(*this);
    PosliDataForm = new TPosliDataForm(*this);
    NactiNastavForm = new TNactiNastavForm(*this);
    TiskForm = new TTiskForm(*this);
    NovyDoklForm = new TNovyDoklForm(*this);
}

void TAplikace::VytvoritGridFormulare() {
    // Each old grid form is deleted before its replacement is built, so for that moment the member
    // points at a deleted form.
    delete DokladForm;
    DokladForm = new TDokladForm(*this);
    delete VraceneObalyForm;
    VraceneObalyForm = new TVraceneObalyForm(*this);
    delete ObaloveKontoForm;
    ObaloveKontoForm = new TObaloveKontoForm(*this);
}

void TAplikace::formularVpredu(QWidget* form) {
    if (!form)
        return;
    // Drops the form's earlier place and any entries whose widget is gone, then appends it; for
    // example [A, B, C] with B brought forward becomes [A, C, B] and B is the active window.
    std::erase_if(otevreneFormulare_, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
    otevreneFormulare_.emplace_back(form);
    nastavitAktivniOkno();
}

void TAplikace::formularZavren(QWidget* form) {
    // The active window falls back to the newest form still listed, or null when none is left.
    std::erase_if(otevreneFormulare_, [form](const QPointer<QWidget>& f) { return f.isNull() || f == form; });
    nastavitAktivniOkno();
}

QWidget* TAplikace::horniFormular() const {
    // Newest first, skipping destroyed and hidden forms; with none left the main menu is the
    // answer, which is null once the forms are deleted.
    for (auto it = otevreneFormulare_.rbegin(); it != otevreneFormulare_.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible())
            return it->data();
    return FrmMainRozp;
}

QWidget* TAplikace::posledniOtevreny() const {
    // Unlike horniFormular, visibility does not count here; only a destroyed widget is skipped.
    for (auto it = otevreneFormulare_.rbegin(); it != otevreneFormulare_.rend(); ++it)
        if (!it->isNull())
            return it->data();
    return nullptr;
}

void TAplikace::nastavitAktivniOkno() {
    QWidget* top = posledniOtevreny();
    AktivniOkno = top;
    // The data module receives the same window as an integer address; no open form gives 0.
    dm.AktivniOkno = reinterpret_cast<std::uintptr_t>(top);
}

void TAplikace::klavesniceZmenena(const QRect& keyboard) {
    const QRect room = TForm::mistoNaObrazovce(dm, keyboard);
    // A null rectangle means no room was found, and every form keeps its present geometry.
    if (room.isNull())
        return;
    TForm* const forms[] = {FrmMainRozp,      DokladForm,    MenuDokladForm,   PrenosForm,    DetailDoklForm,
                            VraceneObalyForm, PrijemHotForm, ObaloveKontoForm, FormNactiRozp, PosliDataForm,
                            NactiNastavForm,  TiskForm,      NovyDoklForm};
    for (TForm* form : forms)
        if (form)
            form->setGeometry(room);
}

void TAplikace::smazatFormulare() {
    // Reverse order of creation; the main menu goes last.
    delete NovyDoklForm;
    delete TiskForm;
    delete NactiNastavForm;
    delete PosliDataForm;
    delete FormNactiRozp;
    delete ObaloveKontoForm;
    delete PrijemHotForm;
    delete VraceneObalyForm;
    delete DetailDoklForm;
    delete PrenosForm;
    delete MenuDokladForm;
    delete DokladForm;
    delete FrmMainRozp;
    // The pointers are cleared only after every delete, so any later call deletes nothing a second
    // time.
    NovyDoklForm = nullptr;
    TiskForm = nullptr;
    NactiNastavForm = nullptr;
    PosliDataForm = nullptr;
    FormNactiRozp = nullptr;
    ObaloveKontoForm = nullptr;
    PrijemHotForm = nullptr;
    VraceneObalyForm = nullptr;
    DetailDoklForm = nullptr;
    PrenosForm = nullptr;
    MenuDokladForm = nullptr;
    DokladForm = nullptr;
    FrmMainRozp = nullptr;
}

} // namespace rozpisky

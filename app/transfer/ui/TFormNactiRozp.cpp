// The route-sheet download form: the driver types the number of the route sheet and fetches it from the server.
#include "transfer/ui/TFormNactiRozp.h"

#include "documents/ui/TDokladForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"
#include "transfer/ui/TPrenosForm.h"
#include "transfer/ui/TransferFormControls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rozpisky {

TFormNactiRozp::TFormNactiRozp(TAplikace& app)
    : TForm(app, "FormNactiRozp", QString::fromUtf8("Načtení rozpisky"), QSize(240, 320)) {
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QString::fromUtf8("Číslo rozpisky:"), this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    // The buddy lets the label's mnemonic move the focus to Edit1.
    Label1->setBuddy(Edit1);
    ProgressBar1 = vytvoritProgressBar(this);
    Label3 = vytvoritStavovyLabel(this, "Label3");
    // Reserving three lines for the status keeps the form's layout from jumping when a longer
    // message arrives.
    Label3->setMinimumHeight(3 * Label3->fontMetrics().lineSpacing());

    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label3);
    vytvoritTlacitka(this, layout, Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TFormNactiRozp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormNactiRozp::Button2Click);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TFormNactiRozp::FormShow() {
    Edit1->setFocus();
}

void TFormNactiRozp::FormClose() {
    // Builds a short-lived store and download with the data module's own settings, only to run the
    // download's close step when the form closes.
    DataModuleTableStore store(app().dm);
    RouteSheetDownload(store, *this, app().dialogs, app().dm, DataModuleTableStore::nastaveniStazeni(app().dm))
        .FormClose();
}

bool TFormNactiRozp::FormKeyDown(int vk) {
    return stisknoutTlacitkoKlavesou(vk, Button1, Button2);
}

bool TFormNactiRozp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusIn)
        Edit1Enter();
    return TForm::eventFilter(watched, event);
}

void TFormNactiRozp::Edit1Enter() {
    if (app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(true);
}

void TFormNactiRozp::Button1Click() {
    // The data module's settings are taken first, and then the form's own time-outs and pause
    // replace theirs.
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(app().dm);
    settings.limits = limits_;
    settings.pauseAfterSuccess = pauseAfterSuccess_;
    DataModuleTableStore store(app().dm);
    RouteSheetDownload(store, *this, app().dialogs, app().dm, settings).Button1Click(Edit1->text().toStdString());
}

void TFormNactiRozp::Button2Click() {
    // The hourglass is switched off before closing, in case a download left it on.
    app().dialogs.hourglass(false);
    close();
}

void TFormNactiRozp::setStatus(const std::string& text) {
    Label3->setText(QString::fromStdString(text));
}

void TFormNactiRozp::showStatus(bool visible) {
    Label3->setVisible(visible);
}

void TFormNactiRozp::setProgressMax(std::int64_t maximum) {
    // hodnotaPrubehu turns the 64-bit value into what QProgressBar accepts.
    ProgressBar1->setMaximum(hodnotaPrubehu(maximum));
}

void TFormNactiRozp::setProgressPosition(std::int64_t position) {
    // A position past the maximum is clamped, so the bar shows full instead of ignoring the value.
    ProgressBar1->setValue(std::min(hodnotaPrubehu(position), ProgressBar1->maximum()));
}

void TFormNactiRozp::showProgress(bool visible) {
    ProgressBar1->setVisible(visible);
}

void TFormNactiRozp::enableStart(bool enabled) {
    Button1->setEnabled(enabled);
}

void TFormNactiRozp::closeTransfersMenu() {
    app().PrenosForm->close();
}

void TFormNactiRozp::openDocumentList() {
    // The main menu's "Přehled dokladů", then this form's "Zpět": the driver goes on in the document list.
    app().DokladForm->ZobrazitFormular();
    // The list is shown first and this form closed next, and only then is the list raised and
    // activated, so it ends on top with the focus.
    Button2Click();
    app().DokladForm->raise();
    app().DokladForm->activateWindow();
}

} // namespace rozpisky

// The transfers menu: route-sheet download, results upload and settings download.
#include "transfer/ui/TPrenosForm.h"

#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "transfer/SettingsDownload.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TransferFormControls.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace rozpisky {

TPrenosForm::TPrenosForm(TAplikace& app) : TForm(app, "PrenosForm", QString::fromUtf8("Přenosy"), QSize(240, 320)) {
    auto* layout = new QVBoxLayout(this);
    // Each button is made with its object name and caption, and auto-default is off so focus never
    // turns it into a default button. It is then added below the previous one and wired to its
    // member handler.
    auto addButton = [this, layout](const char* name, const char* caption, void (TPrenosForm::*handler)()) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    Button1 = addButton("Button1", "Načíst rozpisku", &TPrenosForm::Button1Click);
    Button2 = addButton("Button2", "Odeslat data", &TPrenosForm::Button2Click);
    Button3 = addButton("Button3", "Načíst nastavení", &TPrenosForm::Button3Click);
    Button4 = addButton("Button4", "Zpět", &TPrenosForm::Button4Click);
    // The stretch keeps the four buttons packed at the top of the form.
    layout->addStretch(1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(nullptr, nullptr);
    NastavitFormular();
}

void TPrenosForm::PovolitOdeslani(bool enabled) {
    Button2->setEnabled(enabled);
}

void TPrenosForm::FormShow() {
    // Every showing starts with the focus on the first entry.
    Button1->setFocus();
}

bool TPrenosForm::FormKeyDown(int vk) {
    // The cursor keys act on release; their press must not reach the buttons.
    if (vk == VK_UP || vk == VK_DOWN)
        return true;
    // No default button is passed. Enter therefore presses only a focused button, and Escape
    // presses Zpět.
    return stisknoutTlacitkoKlavesou(vk, nullptr, Button4);
}

bool TPrenosForm::FormKeyUp(int vk) {
    if (vk == VK_UP || vk == VK_DOWN) {
        // Down moves the focus forward and Up moves it back. Every other key released goes to the
        // base form.
        posunFokus(vk == VK_DOWN);
        return true;
    }
    return TForm::FormKeyUp(vk);
}

void TPrenosForm::Button1Click() {
    app().FormNactiRozp->ZobrazitModalne();
}

void TPrenosForm::Button2Click() {
    app().dm.ZapisDoLogu("Odesilani rozpisky.");
    // Start is enabled again before each showing, so an earlier upload does not leave the form
    // unable to start.
    app().PosliDataForm->PovolitStart();
    app().PosliDataForm->ZobrazitModalne();
}

void TPrenosForm::Button3Click() {
    app().dm.ZapisDoLogu("Nacteni nastaveni.");
    TNactiNastavForm& form = *app().NactiNastavForm;
    // The fields are cleared before the read. If entriesFromIni throws, the form keeps no values
    // from its last showing.
    form.VyplnitPolozky(SettingsEntries{});
    SettingsEntries entries;
    try {
        // The entries come from the ini in the program folder. Any std::exception here is logged,
        // shown in an error dialog, and the form is not opened.
        entries = SettingsDownload::entriesFromIni(app().dm.programDir());
    } catch (const std::exception& e) {
        // The settings form does not open; the stored entries stay as they are.
        app().dm.ZapisDoLogu(std::string("Chyba TPrenosForm.Button3Click: ") + e.what());
        app().dialogs.error("Načtení nastavení", std::string("Chyba: ") + e.what());
        return;
    }
    form.VyplnitPolozky(entries);
    // The fields are filled before Start is enabled and the form is shown.
    form.PovolitStart();
    form.ZobrazitModalne();
}

void TPrenosForm::Button4Click() {
    close();
}

} // namespace rozpisky

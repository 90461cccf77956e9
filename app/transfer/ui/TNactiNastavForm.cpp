// The settings download form: company, driver and (behind the service lock) server entries, and the download
// of the settings file.
#include "transfer/ui/TNactiNastavForm.h"

#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "transfer/SettingsDownload.h"
#include "transfer/ui/TransferFormControls.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace rozpisky {

TNactiNastavForm::TNactiNastavForm(TAplikace& app)
    : TForm(app, "NactiNastavForm", QString::fromUtf8("Načtení nastavení"), QSize(204, 278)) {
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // On a narrow screen each label goes above its field.
    fields->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Creates a label and its line edit, ties them as buddies and adds them as one row. The label
    // is returned through the reference and the edit as the result.
    auto addField = [this, fields](const char* labelName, const char* caption, const char* editName, QLabel*& label) {
        label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(labelName);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(editName);
        label->setBuddy(edit);
        fields->addRow(label, edit);
        return edit;
    };
    Edit1 = addField("Label1", "Firma:", "Edit1", Label1);
    Edit2 = addField("Label2", "ID řidiče:", "Edit2", Label2);
    Edit3 = addField("Label3", "Adresa PC:", "Edit3", Label3);
    // Edit4 pairs with Label5 and Edit5 with Label4 below. setConnectionFieldsEnabled switches all
    // six widgets together, so the pairing does not matter there.
    Edit4 = addField("Label5", "Uživatelské jméno:", "Edit4", Label5);
    Edit5 = addField("Label4", "Heslo:", "Edit5", Label4);
    Edit5->setEchoMode(QLineEdit::Password);
    layout->addLayout(fields);

    Label6 = vytvoritStavovyLabel(this, "Label6");
    ProgressBar1 = vytvoritProgressBar(this);
    layout->addWidget(Label6);
    layout->addWidget(ProgressBar1);
    vytvoritTlacitka(this, layout, Button1, Button2);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, Button1);
    setTabOrder(Button1, Button2);

    // The lock is read before the connection fields are first disabled. Until EditChange finds the
    // lock open, the server entries cannot be edited.
    lock_ = ServiceLock::read(app.dm.programDir());
    setConnectionFieldsEnabled(false);
    // Only the company and driver entries decide the lock, so every change in either of them
    // re-checks it.
    connect(Edit1, &QLineEdit::textChanged, this, &TNactiNastavForm::EditChange);
    connect(Edit2, &QLineEdit::textChanged, this, &TNactiNastavForm::EditChange);
    connect(Button1, &QPushButton::clicked, this, &TNactiNastavForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TNactiNastavForm::Button2Click);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TNactiNastavForm::VyplnitPolozky(const SettingsEntries& entries) {
    Edit1->setText(QString::fromStdString(entries.firma));
    Edit2->setText(QString::fromStdString(entries.idRidice));
    Edit3->setText(QString::fromStdString(entries.adresa));
    Edit4->setText(QString::fromStdString(entries.uzivatel));
    Edit5->setText(QString::fromStdString(entries.heslo));
}

SettingsEntries TNactiNastavForm::polozky() const {
    // The entries are built in the order firma, idRidice, adresa, uzivatel, heslo, the same fields
    // VyplnitPolozky fills from.
    return SettingsEntries{Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
                           Edit4->text().toStdString(), Edit5->text().toStdString()};
}

void TNactiNastavForm::PovolitStart() {
    Button1->setEnabled(true);
}

void TNactiNastavForm::FormShow() {
    // The service texts may have changed since the form was created.
    lock_ = ServiceLock::read(app().dm.programDir());
    // Re-checking with the freshly read lock and the current entries sets the connection fields as
    // the form appears.
    EditChange();
}

void TNactiNastavForm::FormClose() {
    app().dm.ZapisDoLogu("Nacitani ukonceno.");
}

bool TNactiNastavForm::FormKeyDown(int vk) {
    return stisknoutTlacitkoKlavesou(vk, Button1, Button2);
}

bool TNactiNastavForm::eventFilter(QObject* watched, QEvent* event) {
    // Any of the five entries getting the focus may bring up the soft keyboard.
    if (event->type() == QEvent::FocusIn &&
        (watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4 || watched == Edit5))
        EditEnter();
    return TForm::eventFilter(watched, event);
}

void TNactiNastavForm::EditEnter() {
    if (app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(true);
}

void TNactiNastavForm::EditChange() {
    setConnectionFieldsEnabled(lock_.isOpen(Edit1->text().toStdString(), Edit2->text().toStdString()));
}

void TNactiNastavForm::Button1Click() {
    SettingsEntries entries = polozky();
    try {
        // The download is constructed inside the try, so a failure while it is built is reported
        // the same way as one during the download.
        SettingsDownload download(app().dm, *this, limits_);
        // The grid forms are not rebuilt inside the download itself; obnovitGridFormulare only
        // schedules the rebuild.
        download.onGridFormsRecreate = [this] { obnovitGridFormulare(); };
        download.Button1Click(entries);
    } catch (const std::exception& e) {
        // Rozpisky.ini could not be read or written: nothing was downloaded.
        app().dialogs.hourglass(false);
        app().dm.ZapisDoLogu(std::string("Chyba TNactiNastavForm.Button1Click: ") + e.what());
        app().dialogs.warning("Načtení nastavení", std::string("Chyba: ") + e.what());
    }
    // With the lock closed the connection entries were emptied.
    Edit3->setText(QString::fromStdString(entries.adresa));
    Edit4->setText(QString::fromStdString(entries.uzivatel));
    Edit5->setText(QString::fromStdString(entries.heslo));
}

void TNactiNastavForm::Button2Click() {
    SettingsDownload(app().dm, *this, limits_).Button2Click();
    close();
}

void TNactiNastavForm::obnovitGridFormulare() {
    // A zero-length single shot runs the rebuild only after the current event handling, including
    // the whole download call, has returned.
    QTimer::singleShot(0, this, [this] { app().VytvoritGridFormulare(); });
}

void TNactiNastavForm::showStatus(const std::string& text) {
    Label6->setText(QString::fromStdString(text));
    Label6->show();
}

void TNactiNastavForm::hideStatus() {
    Label6->clear();
    Label6->hide();
}

void TNactiNastavForm::showProgress(bool visible) {
    ProgressBar1->setVisible(visible);
}

void TNactiNastavForm::setProgressRange(std::int64_t maximum) {
    ProgressBar1->setMaximum(hodnotaPrubehu(maximum));
}

void TNactiNastavForm::setProgressPosition(std::int64_t position) {
    // A position past the maximum is clamped, so the bar shows full instead of ignoring the value.
    ProgressBar1->setValue(std::min(hodnotaPrubehu(position), ProgressBar1->maximum()));
}

void TNactiNastavForm::stepProgress() {
    // Taking the larger of value and minimum lifts a value below the minimum before the step. With
    // minimum 0 and maximum 3, values 1 and 2 go up by one, and 3 stays.
    const int position = std::max(ProgressBar1->value(), ProgressBar1->minimum());
    if (position < ProgressBar1->maximum())
        ProgressBar1->setValue(position + 1);
}

void TNactiNastavForm::setStartEnabled(bool enabled) {
    Button1->setEnabled(enabled);
}

void TNactiNastavForm::setConnectionFieldsEnabled(bool enabled) {
    // The three server entries and the three labels beside them are switched together, so a locked
    // field never shows an enabled caption.
    for (QWidget* w : {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)})
        w->setEnabled(enabled);
}

} // namespace rozpisky

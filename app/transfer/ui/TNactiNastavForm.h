// The settings download form: company, driver and (behind the service lock) server entries, and the download
// of the settings file.
#pragma once

#include "shell/ui/TForm.h"
#include "store/config/Predvolby.h"
#include "transfer/ProtocolClient.h"
#include "transfer/TransferView.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rozpisky {

struct SettingsEntries;

// "Načtení nastavení": Edit1 "Firma:", Edit2 "ID řidiče:", and the connection fields Edit3 "Adresa PC:", Edit4
// "Uživatelské jméno:" and Edit5 "Heslo:" (dots), which with their labels are enabled only for the service
// company and driver texts (ServiceLock of Predvolby.ini); the status Label6 and ProgressBar1 (hidden until a
// download starts), Button1 "Start" (default) and Button2 "Zpět" (cancel). The download itself is
// SettingsDownload; the form is its view. After every download the three grid forms are created anew.
class TNactiNastavForm : public TForm, private TransferView {
    Q_OBJECT
public:
    explicit TNactiNastavForm(TAplikace& app);

    // Sets the five entry fields (the transfers menu fills them from Rozpisky.ini before it shows the form).
    void VyplnitPolozky(const SettingsEntries& entries);
    // Enables "Start"; the transfers menu calls it before it shows the form.
    void PovolitStart();
    // Time-outs of the connection and of a silent server (the protocol's defaults unless set).
    void setTransferLimits(TransferLimits limits) { limits_ = limits; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
    void Button2Click();
    void EditEnter();
    // Edit1Change, Edit2Change: the service lock of the connection fields.
    void EditChange();
    SettingsEntries polozky() const;
    // The grid forms take the column layouts just read; they are replaced once the event loop runs again, so
    // that no form is deleted while a call of it may still be under way.
    void obnovitGridFormulare();

    // TransferView: the controls the download drives.
    void showStatus(const std::string& text) override;
    void hideStatus() override;
    void setCaption(const std::string&) override {}
    void showProgress(bool visible) override;
    void setProgressRange(std::int64_t maximum) override;
    void setProgressPosition(std::int64_t position) override;
    void stepProgress() override;
    void setStartEnabled(bool enabled) override;
    void setConnectionFieldsEnabled(bool enabled) override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label5;
    QLineEdit* Edit4;
    QLabel* Label4;
    QLineEdit* Edit5;
    QLabel* Label6;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    ServiceLock lock_;
    TransferLimits limits_;
};

} // namespace rozpisky

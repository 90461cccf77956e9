// The results upload form: sends the day's results, one file per company, to the server.
#pragma once

#include "shell/ui/TForm.h"
#include "transfer/ProtocolClient.h"
#include "transfer/TransferView.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace rozpisky {

// "Odesílání dat": Label2 (the file being sent), ProgressBar1, the status Label3 (hidden until an upload
// starts), Button1 "Start" (default) and Button2 "Zpět" (cancel). The upload itself is ResultsUpload; the form
// is its view. Start stays disabled after an upload until the transfers menu opens the form again.
class TPosliDataForm : public TForm, private TransferView {
    Q_OBJECT
public:
    explicit TPosliDataForm(TAplikace& app);

    // Enables "Start"; the transfers menu calls it before it shows the form.
    void PovolitStart();
    // Time-outs of the connection and of a silent server (the protocol's defaults unless set).
    void setTransferLimits(TransferLimits limits) { limits_ = limits; }

protected:
    void FormClose() override;
    bool FormKeyDown(int vk) override;

private:
    void Button1Click();
    void Button2Click();

    // TransferView: the controls the upload drives.
    void showStatus(const std::string& text) override;
    void hideStatus() override;
    void setCaption(const std::string& text) override;
    void showProgress(bool visible) override;
    void setProgressRange(std::int64_t maximum) override;
    void setProgressPosition(std::int64_t position) override;
    void stepProgress() override;
    void setStartEnabled(bool enabled) override;
    void setConnectionFieldsEnabled(bool) override {}

    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;
    TransferLimits limits_;
};

} // namespace rozpisky

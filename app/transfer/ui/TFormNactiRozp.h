// The route-sheet download form: the driver types the number of the route sheet and fetches it from the server.
#pragma once

#include "shell/ui/TForm.h"
#include "transfer/ProtocolClient.h"
#include "transfer/RouteSheetView.h"

#include <chrono>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rozpisky {

// "Načtení rozpisky": Label1 "Číslo rozpisky:", Edit1 (the number, sent as typed), ProgressBar1 and the status
// Label3 (both hidden until a download starts), Button1 "Start" (default) and Button2 "Zpět" (cancel). The
// download itself is RouteSheetDownload; the form is its view. After a successful download the transfers
// menu and this form close and the document list opens.
class TFormNactiRozp : public TForm, private RouteSheetView {
    Q_OBJECT
public:
    explicit TFormNactiRozp(TAplikace& app);

    // Time-outs of the connection and of a silent server (the protocol's defaults unless set).
    void setTransferLimits(TransferLimits limits) { limits_ = limits; }
    // How long "Hotovo rozpiska byla načtena" stays before the document list opens (2 seconds unless set).
    void setPauseAfterSuccess(std::chrono::milliseconds pause) { pauseAfterSuccess_ = pause; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
    void Button2Click();
    void Edit1Enter();

    // RouteSheetView: the controls the download drives.
    void setStatus(const std::string& text) override;
    void showStatus(bool visible) override;
    void setProgressMax(std::int64_t maximum) override;
    void setProgressPosition(std::int64_t position) override;
    void showProgress(bool visible) override;
    void enableStart(bool enabled) override;
    void closeTransfersMenu() override;
    void openDocumentList() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;
    TransferLimits limits_;
    std::chrono::milliseconds pauseAfterSuccess_{2000};
};

} // namespace rozpisky

// The cash receipt for the current document: the proposed amount, what the document still owes, storing the payment.
#pragma once

#include "documents/CashReceipt.h"
#include "shell/ui/TForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace rozpisky {

// Works on DBDoklad's current record. Showing the form (ZobrazitFormular) opens the receipt: the log line, the
// address filter, the texts and the proposed amount; closing it by any means removes the address filter.
// Controls: Edit1 the amount received, SpeedButton1 the calculator, Button1 "OK" (Enter), Button2 "Zpět"
// (Escape); the values stand in Label3 (number), Label5 (delivery point), Label7 (billing address), Label9
// (total), Label11 (paid), Label13 (packaging), Label15 ("Zbývá doplatit").
class TPrijemHotForm : public TForm {
    Q_OBJECT
public:
    explicit TPrijemHotForm(TAplikace& app);

    // "OK": stores the amount and closes the form unless the closing check keeps it open.
    void Button1Click();
    // "Zpět": closes without storing.
    void Button2Click();
    // The calculator on the amount field.
    void SpeedButton1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(int vk) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    documents::CashReceipt receipt_;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label15 = nullptr;
};

} // namespace rozpisky

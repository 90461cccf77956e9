// The results upload form: sends the day's results, one file per company, to the server.
#include "transfer/ui/TPosliDataForm.h"

#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "transfer/ResultsUpload.h"
#include "transfer/ui/TransferFormControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rozpisky {

TPosliDataForm::TPosliDataForm(TAplikace& app)
    : TForm(app, "PosliDataForm", QString::fromUtf8("Odesílání dat"), QSize(240, 320)) {
    auto* layout = new QVBoxLayout(this);
    Label2 = new QLabel(QString::fromUtf8("Odesílání rozpisky:"), this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    ProgressBar1 = vytvoritProgressBar(this);
    Label3 = vytvoritStavovyLabel(this, "Label3");
    // Reserves three lines of height, so a status of up to three lines fits without the layout
    // growing when the label appears.
    Label3->setMinimumHeight(3 * Label3->fontMetrics().lineSpacing());

    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label3);
    vytvoritTlacitka(this, layout, Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TPosliDataForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPosliDataForm::Button2Click);

    // The form's own menu is built only when the configuration asks for it, and it is tied to
    // Start and Zpět.
    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TPosliDataForm::PovolitStart() {
    Button1->setEnabled(true);
}

void TPosliDataForm::FormClose() {
    // Each handler builds a fresh ResultsUpload over the data module, this form as its view and
    // the current limits. No upload state is kept in the form between calls, so every call works
    // only from what the data module and the controls hold.
    ResultsUpload(app().dm, *this, limits_).FormClose();
}

bool TPosliDataForm::FormKeyDown(int vk) {
    return stisknoutTlacitkoKlavesou(vk, Button1, Button2);
}

void TPosliDataForm::Button1Click() {
    ResultsUpload(app().dm, *this, limits_).Button1Click();
}

void TPosliDataForm::Button2Click() {
    ResultsUpload(app().dm, *this, limits_).Button2Click();
    // The form closes only after ResultsUpload has handled the cancel.
    close();
}

void TPosliDataForm::showStatus(const std::string& text) {
    Label3->setText(QString::fromStdString(text));
    Label3->show();
}

void TPosliDataForm::hideStatus() {
    Label3->clear();
    Label3->hide();
}

void TPosliDataForm::setCaption(const std::string& text) {
    Label2->setText(QString::fromStdString(text));
}

void TPosliDataForm::showProgress(bool visible) {
    ProgressBar1->setVisible(visible);
}

void TPosliDataForm::setProgressRange(std::int64_t maximum) {
    // The 64-bit count is clamped into the bar's int range, so a negative count gives 0.
    ProgressBar1->setMaximum(hodnotaPrubehu(maximum));
}

void TPosliDataForm::setProgressPosition(std::int64_t position) {
    // QProgressBar ignores a value outside its range, so the position is also held at the maximum.
    // A position past the end therefore fills the bar instead of leaving it where it was.
    ProgressBar1->setValue(std::min(hodnotaPrubehu(position), ProgressBar1->maximum()));
}

void TPosliDataForm::stepProgress() {
    // A bar never set reads below its minimum.
    const int position = std::max(ProgressBar1->value(), ProgressBar1->minimum());
    // With a range of 0 to 100, an unset bar counts from 0 and its first step gives 1. At the
    // maximum, further steps leave the bar full.
    if (position < ProgressBar1->maximum())
        ProgressBar1->setValue(position + 1);
}

void TPosliDataForm::setStartEnabled(bool enabled) {
    Button1->setEnabled(enabled);
}

} // namespace rozpisky

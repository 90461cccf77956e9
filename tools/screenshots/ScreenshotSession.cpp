// One unattended run of the application on a program directory that saves a picture of every form.
#include "ScreenshotSession.h"

#include "NonBlockingDialogs.h"
#include "calculator/ui/TNumoCalculatorForm.h"

#include "documents/DocumentPrint.h"
#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "platform/RunMarker.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "shell/ui/TFrmMainRozp.h"
#include "shell/ui/TfmStartPGM.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <stdexcept>

namespace rozpisky::screenshots {

namespace {

constexpr QSize kHandheld(240, 320);

} // namespace

ScreenshotSession::ScreenshotSession(std::filesystem::path programDir, std::filesystem::path outDir, std::ostream& log)
    : programDir_(std::move(programDir)), outDir_(std::move(outDir)), log_(log) {}

void ScreenshotSession::settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool ScreenshotSession::save(QWidget* widget, const QString& name) {
    const std::filesystem::path file = outDir_ / (name.toStdString() + ".png");
    // Quality 0: the PNG's strongest compression (the pictures are kept in the repository).
    if (!widget->grab().save(QString::fromStdString(file.string()), "PNG", 0))
        throw std::runtime_error("cannot write " + file.string());
    log_ << "saved " << file.string() << "\n";
    ++saved_;
    return true;
}

void ScreenshotSession::closeModalWindows() {
    static QSet<QString> seen;
    // Rounds of the guard a modal window stays before it is taken: its sizing for the narrow screen is done.
    constexpr int kSettleRounds = 20;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != modal_) {
        modal_ = modal;
        modalTicks_ = 0;
        return;
    }
    if (!modal || ++modalTicks_ < kSettleRounds)
        return;
    const QString name = (modal->objectName().isEmpty() ? QString("modal") : modal->objectName()) + "-modal";
    if (!seen.contains(name)) {
        seen.insert(name);
        save(modal, name);
    }
    log_ << "closed the modal window " << modal->objectName().toStdString() << "\n";
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    if (QApplication::activeModalWidget() == modal) {
        modal->hide(); // it refused to close
    }
    modal_ = nullptr;
}

void ScreenshotSession::showAndSave(TForm* form, const QString& name, const std::function<void()>& prepare) {
    if (!form) {
        log_ << "no form for " << name.toStdString() << "\n";
        return;
    }
    try {
        if (prepare)
            prepare();
        form->resize(kHandheld);
        if (!form->isVisible())
            form->ZobrazitFormular();
        settle();
        form->resize(kHandheld);
        settle();
        save(form, name);
    } catch (const std::exception& e) {
        log_ << "skipped " << name.toStdString() << ": " << e.what() << "\n";
    }
    // Hidden, not closed: closing would run the form's own closing (questions, filters) out of context.
    form->hide();
    settle();
}

int ScreenshotSession::run() {
    std::filesystem::create_directories(outDir_);
    NonBlockingDialogs dialogs(log_);
    TDataModule1 dm(programDir_, dialogs, kHandheld.width(), kHandheld.height());
    dm.DataModuleCreate();
    // Anything that opens modally on its own is recorded and closed; the run never waits for a person.
    QTimer modalGuard;
    modalGuard.setInterval(0);
    connect(&modalGuard, &QTimer::timeout, this, &ScreenshotSession::closeModalWindows);
    modalGuard.start();
    {
        TAplikace app(dm);
        app_ = &app;
        app.splashMinimum = std::chrono::milliseconds(0);
        {
            TfmStartPGM splash(app);
            showAndSave(&splash, splash.objectName());
        }
        app.VytvoritFormulare();

        const std::vector<TForm*> forms = {
            app.FrmMainRozp,      app.DokladForm,    app.MenuDokladForm,   app.PrenosForm,    app.DetailDoklForm,
            app.VraceneObalyForm, app.PrijemHotForm, app.ObaloveKontoForm, app.FormNactiRozp, app.PosliDataForm,
            app.NactiNastavForm,  app.TiskForm,      app.NovyDoklForm};
        for (TForm* form : forms) {
            if (form == app.FrmMainRozp)
                continue; // stays underneath, as in the program
            showAndSave(form, form->objectName());
        }
        // The main menu last among the plain forms, so its picture is the one of the running program.
        showAndSave(app.FrmMainRozp, app.FrmMainRozp->objectName());
        app.FrmMainRozp->ZobrazitFormular();
        settle();

        // States worth seeing, reached the way the driver reaches them.
        auto clickOnMenu = [&app](const char* button) {
            if (auto* b = app.FrmMainRozp->findChild<QAbstractButton*>(button); b && b->isEnabled())
                b->click();
        };
        showAndSave(app.NovyDoklForm, "NovyDoklForm-prijemObalu", [&] { clickOnMenu("Button8"); });
        showAndSave(app.NovyDoklForm, "NovyDoklForm-vydaje", [&] { clickOnMenu("Button3"); });
        showAndSave(app.TiskForm, "TiskForm-souhrnObalu", [&] { clickOnMenu("Button4"); });
        showAndSave(app.TiskForm, "TiskForm-rozpiska", [&] { clickOnMenu("Button5"); });
        if (dm.DBDoklad.recordCount() > 0) {
            showAndSave(app.MenuDokladForm, "MenuDokladForm-prvniDoklad", [&] { dm.DBDoklad.first(); });
            showAndSave(app.TiskForm, "TiskForm-doklad", [&] {
                dm.DBDoklad.first();
                PrintPreview& preview = app.TiskForm->preview();
                documents::PrintCurrentDocument(preview.Lines(), dm.tabulky(), dm.Konfigurace, dm.formatSettings(), dm);
            });
        }
        // The calculator the amount and quantity fields open, in the middle of a sum.
        {
            TNumoCalculatorEngine engine(
                dm.formatSettings().decimalSeparator.empty() ? '.' : dm.formatSettings().decimalSeparator.front());
            for (char32_t key : std::u32string(U"12.5*4"))
                engine.keyboard(key);
            TNumoCalculatorForm calculator(engine);
            calculator.refresh();
            calculator.show();
            settle();
            save(&calculator,
                 calculator.objectName().isEmpty() ? QString("NumoCalculatorForm") : calculator.objectName());
            calculator.hide();
        }
        // The main menu as it looks with the menu bar (the option is read when a form is created).
        {
            const bool menuOption = dm.Konfigurace.ZobrazitMenu;
            dm.Konfigurace.ZobrazitMenu = true;
            TFrmMainRozp withMenuBar(app);
            dm.Konfigurace.ZobrazitMenu = menuOption;
            showAndSave(&withMenuBar, "FrmMainRozp-menuBar");
        }
        // "Konec" asks in the program's own box (Czech buttons, the screen's width); the box is saved and
        // closed by the guard, which answers No.
        app.FrmMainRozp->ZobrazitFormular();
        settle();
        dialogs.showNextQuestion();
        clickOnMenu("Button7");
        settle();
        app.FrmMainRozp->hide(); // not closed: the closing question belongs to a driver's run
        app_ = nullptr;
    }
    modalGuard.stop();
    // The run ended normally: the next start must not report an unclean end.
    RunMarker::atNormalEnd(programDir_);
    dm.DataModuleDestroy();
    return saved_;
}

} // namespace rozpisky::screenshots

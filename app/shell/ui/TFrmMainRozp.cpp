// The main menu: the first screen, the hub of every function, and the form whose closing ends the program.
#include "shell/ui/TFrmMainRozp.h"

#include "documents/RouteSummaries.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "platform/RunMarker.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "shell/ui/TfmStartPGM.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace rozpisky {

// Builds the menu as one vertical column: the two labels, then the eight buttons, then a stretch
// that pushes them up. The creation steps run last, once every widget exists. NastavitFormular can
// then size the finished form, and the menu bar can join the layout at its bottom.
TFrmMainRozp::TFrmMainRozp(TAplikace& app) : TForm(app, "FrmMainRozp", QString::fromUtf8("Rozpisky"), QSize(205, 246)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setEnabled(false); // drawn grey
    layout->addWidget(Label2);

    Button1 = tlacitko("Button1", "Přehled dokladů");
    Button2 = tlacitko("Button2", "Příjem hotovosti za jiný doklad");
    Button8 = tlacitko("Button8", "Univerzální příjem obalů");
    Button3 = tlacitko("Button3", "Výdajové platby v hotovosti");
    Button4 = tlacitko("Button4", "Tisk souhrnu vrácených obalů");
    Button5 = tlacitko("Button5", "Tisk rozpisky s platbami");
    Button6 = tlacitko("Button6", "Přenosy dat");
    Button7 = tlacitko("Button7", "Konec");
    // Button8 sits between Button2 and Button3 on screen. The layout order and the tab chain below
    // both follow this screen order, not the numbering.
    for (QPushButton* b : {Button1, Button2, Button8, Button3, Button4, Button5, Button6, Button7})
        layout->addWidget(b);
    layout->addStretch(1);
    // The tab order is chained explicitly in the same order as the layout, so that Up/Down
    // (posunFokus in FormKeyUp) walk the buttons top to bottom.
    QWidget* previous = Button1;
    for (QPushButton* b : {Button2, Button8, Button3, Button4, Button5, Button6, Button7}) {
        setTabOrder(previous, b);
        previous = b;
    }

    connect(Button1, &QPushButton::clicked, this, &TFrmMainRozp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmMainRozp::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmMainRozp::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmMainRozp::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrmMainRozp::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFrmMainRozp::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFrmMainRozp::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TFrmMainRozp::Button8Click);

    // FormCreate
    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(nullptr, Button7);
    NastavitFormular();
    Label2->setText(QString::fromUtf8("Verze programu: ") + TDataModule1::kVerze);
}

// Return must not press a button that holds focus by default (autoDefault off). StrongFocus lets
// both Tab and the Up/Down walking reach every button.
QPushButton* TFrmMainRozp::tlacitko(const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    button->setMinimumHeight(25);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void TFrmMainRozp::poVytvoreni() {
    using Clock = std::chrono::steady_clock;
    // The splash is local to this call, so it is closed here and gone when the call returns.
    TfmStartPGM splash(app());
    splash.ZobrazitFormular();
    // The repaint comes before VytvoritIndexy, which blocks the event loop, so the splash is drawn
    // before the indexing starts.
    app().dialogs.repaint();
    // The clock starts before indexing, so the indexing time counts toward the minimum. With 1000
    // ms minimum and 300 ms of indexing, the loop waits about 700 ms more; with 1500 ms of
    // indexing it does not wait at all.
    const Clock::time_point start = Clock::now();
    app().dm.VytvoritIndexy();
    // The splash is readable for at least the minimum time; the screen keeps repainting meanwhile.
    const Clock::time_point end = start + app().splashMinimum;
    while (Clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        // Keys pressed while the splash is up are not handled yet, while paint and timer events
        // are. Each sleep lasts at most 10 ms, so the loop checks the clock often.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
    }
    splash.close();
}

void TFrmMainRozp::ZobrazOkno() {
    // The form really on top; a form that was closed is never shown again by a wake-up.
    QWidget* window = app().horniFormular();
    if (!window)
        return;
    // Only the minimised flag is cleared; any other window state the form had is kept.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void TFrmMainRozp::FormShow() {
    // The labels and enabled states are set before the focus is chosen, so the check below sees
    // Button1's current state. Button1 is enabled only when there are documents.
    zobrazitRozpisku();
    nastavitStavy();
    if (Button1->isEnabled())
        Button1->setFocus();
    else
        Button2->setFocus();
    // This comes last and only schedules the settings form, which then opens after the show has
    // finished.
    zkontrolovatPripojeni();
}

void TFrmMainRozp::FormActivate() {
    zobrazitRozpisku();
    // Here the order against nastavitStavy does not matter, because zkontrolovatPripojeni only
    // schedules and never opens the form at once.
    zkontrolovatPripojeni();
    nastavitStavy();
}

void TFrmMainRozp::zobrazitRozpisku() {
    dbf::Table& rozpiska = app().dm.DBRozpiska;
    // Reads Cislo from the table's current record. An open but empty table counts as no route
    // sheet.
    if (rozpiska.isOpen() && rozpiska.recordCount() > 0)
        Label1->setText(QString::fromUtf8(" Rozpiska číslo: ") + QString::fromStdString(rozpiska.asString("Cislo")) +
                        " ");
    else
        Label1->setText(QString::fromUtf8("Číslo rozpisky není uvedeno."));
}

bool TFrmMainRozp::rozpiskaOdeslana() const {
    const dbf::Table& rozpiska = app().dm.DBRozpiska;
    // A table without the Odeslano column counts as not sent, so the receipt and expense entries
    // stay enabled.
    return rozpiska.isOpen() && rozpiska.fieldIndex("Odeslano") >= 0 && rozpiska.asBoolean("Odeslano");
}

// Button1 needs open documents with records. Button2, Button3 and Button8 make new documents, so
// they are enabled only while the route sheet is not sent. Printing, transfers and Konec are
// always enabled.
void TFrmMainRozp::nastavitStavy() {
    const dbf::Table& doklad = app().dm.DBDoklad;
    Button1->setEnabled(doklad.isOpen() && doklad.recordCount() > 0);
    const bool otevrena = !rozpiskaOdeslana();
    Button2->setEnabled(otevrena);
    Button3->setEnabled(otevrena);
    Button8->setEnabled(otevrena);
    for (QPushButton* b : {Button4, Button5, Button6, Button7})
        b->setEnabled(true);
}

void TFrmMainRozp::zkontrolovatPripojeni() {
    // The flag stops a second schedule when both FormShow and FormActivate run before the timer
    // fires.
    if (!app().dm.Pripojeni.Firma.empty() || nastaveniCeka_)
        return;
    nastaveniCeka_ = true;
    // Shown after the current show or activation is done, not inside it.
    QTimer::singleShot(0, this, &TFrmMainRozp::zobrazitNastaveni);
}

void TFrmMainRozp::zobrazitNastaveni() {
    // Every condition is checked again at timer time, because the form may have been hidden or a
    // company set in the meantime.
    if (app().NactiNastavForm && isVisible() && app().dm.Pripojeni.Firma.empty())
        app().NactiNastavForm->ZobrazitModalne();
    // The activation that the closing of the settings form hands back to this form belongs to this showing.
    QCoreApplication::processEvents();
    nastaveniCeka_ = false;
    // The settings download may have changed the route sheet, so the number and the states are
    // read again.
    zobrazitRozpisku();
    nastavitStavy();
}

void TFrmMainRozp::vychoziChyba(const std::exception& e) {
    app().dialogs.error("Rozpisky", e.what());
}

void TFrmMainRozp::Button1Click() {
    try {
        app().DokladForm->ZobrazitFormular();
    } catch (const std::exception& e) {
        vychoziChyba(e);
    }
}

void TFrmMainRozp::Button2Click() {
    try {
        const QString titulek = QString::fromUtf8("Příjem hotovosti");
        app().NovyDoklForm->Pripravit(999, titulek, titulek, true);
        app().NovyDoklForm->ZobrazitFormular();
    } catch (const std::exception& e) {
        // Button2 and Button8 log the error and show a warning titled after their function; the
        // other entries use the default error box.
        app().dm.ZapisDoLogu(std::string("Chyba TMainForm.Button2Click: ") + e.what());
        app().dialogs.warning("Příjem hotovosti", std::string("Chyba: ") + e.what());
    }
}

void TFrmMainRozp::Button3Click() {
    try {
        app().NovyDoklForm->Pripravit(998, QString::fromUtf8("Výdaje v hotovosti"),
                                      QString::fromUtf8("Výdajová hotovostní platba"), true);
        app().NovyDoklForm->ZobrazitFormular();
    } catch (const std::exception& e) {
        vychoziChyba(e);
    }
}

void TFrmMainRozp::Button8Click() {
    try {
        const QString titulek = QString::fromUtf8("Příjem obalů");
        app().NovyDoklForm->Pripravit(997, titulek, titulek, false);
        app().NovyDoklForm->ZobrazitFormular();
    } catch (const std::exception& e) {
        app().dm.ZapisDoLogu(std::string("Chyba TMainForm.Button8Click: ") + e.what());
        app().dialogs.warning("Příjem obalů", std::string("Chyba: ") + e.what());
    }
}

void TFrmMainRozp::Button4Click() {
    try {
        TDataModule1& dm = app().dm;
        dm.ZapisDoLogu("Tisk souhrnu vracenych obalu.");
        PrintPreview& preview = app().TiskForm->preview();
        // The shared preview is reset before each report: its lines, the question asked before
        // printing, and date writing are cleared or switched off. The copy count comes from the
        // configuration.
        preview.Lines().clear();
        preview.DotazPredTiskem.clear();
        preview.NastavZapisDataTisku(false);
        preview.NastavKopie(dm.Konfigurace.PocetKopiiVracenychObalu);
        // Only this report sets TiskSouhrnu.
        preview.TiskSouhrnu = true;
        documents::PrintTables tables = documents::PrintTables::of(dm.tabulky(), dm.Konfigurace, dm.formatSettings());
        documents::printPackagingSummary(preview.Lines(), tables);
        app().TiskForm->ZobrazitSestavu();
    } catch (const std::exception& e) {
        vychoziChyba(e);
    }
}

void TFrmMainRozp::Button5Click() {
    try {
        TDataModule1& dm = app().dm;
        dm.ZapisDoLogu("Tisk rozpisky s platbami.");
        PrintPreview& preview = app().TiskForm->preview();
        preview.Lines().clear();
        preview.DotazPredTiskem.clear();
        preview.NastavZapisDataTisku(false);
        preview.NastavKopie(dm.Konfigurace.PocetKopiiRozpisky);
        documents::PrintTables tables = documents::PrintTables::of(dm.tabulky(), dm.Konfigurace, dm.formatSettings());
        documents::printRouteSheetPayments(preview.Lines(), tables);
        app().TiskForm->ZobrazitSestavu();
    } catch (const std::exception& e) {
        vychoziChyba(e);
    }
}

void TFrmMainRozp::Button6Click() {
    try {
        const dbf::Table& rozpiska = app().dm.DBRozpiska;
        // When the table is closed or lacks Odeslano, PovolitOdeslani is not called and the
        // transfer form keeps its previous setting.
        if (rozpiska.isOpen() && rozpiska.fieldIndex("Odeslano") >= 0)
            app().PrenosForm->PovolitOdeslani(!rozpiska.asBoolean("Odeslano"));
        app().PrenosForm->ZobrazitFormular();
    } catch (const std::exception& e) {
        vychoziChyba(e);
    }
}

void TFrmMainRozp::Button7Click() {
    // Goes through closeEvent: the question first, then FormClose and the zavreno signal.
    close();
}

bool TFrmMainRozp::FormCloseQuery() {
    // A No answer makes closeEvent ignore the close, so the menu and the program stay.
    return app().dialogs.question("Ukončení programu", "Opravu ukončit program?");
}

void TFrmMainRozp::FormClose() {
    // Runs only after a Yes answer.
    RunMarker::atNormalEnd(app().dm.programDir());
}

bool TFrmMainRozp::FormKeyDown(int vk) {
    // Button7 is the cancel button: Escape presses it.
    if (vk == VK_ESCAPE && Button7->isEnabled()) {
        Button7->click();
        return true;
    }
    return false;
}

bool TFrmMainRozp::FormKeyUp(int vk) {
    // Acts on key release. Insert falls through to the base, whose close still asks the question.
    if (vk == VK_UP || vk == VK_DOWN) {
        posunFokus(vk == VK_DOWN);
        return true;
    }
    return TForm::FormKeyUp(vk);
}

} // namespace rozpisky

// The driver's screens on a 240 x 320 screen: message boxes use the screen's width, Czech buttons, whole preview
// lines, and controls a finger can hit (at least 7 mm).
#include "GuiApp.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "platform/ui/QtDialogs.h"
#include "printing/ui/TTiskForm.h"
#include "shell/ui/TFrmMainRozp.h"
#include "shell/ui/TfmStartPGM.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using test::child;

// Pixels of 7 mm on the screen the tests run on.
double sevenMillimetres() {
    return 7.0 * QGuiApplication::primaryScreen()->physicalDotsPerInch() / 25.4;
}

struct HandheldApp {
    HandheldApp()
        : gui([](const std::filesystem::path& dir) {
              std::ofstream(dir / "Rozpisky.ini") << "[Connect]\r\nFirma=Pivovar\r\n";
          }) {}
    test::GuiApp gui;
};

TEST(HandheldScreen, RunsOnA240By320Screen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(240, 320)) << "the offscreen screen description";
}

TEST(HandheldScreen, EveryFormFillsTheScreen) {
    // The main menu, the settings form and the splash were designed smaller than the screen; on the handheld
    // every form takes the whole screen, as the pictures of the README show them.
    HandheldApp a;
    TAplikace& app = *a.gui.app;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TfmStartPGM splash(app);
    const std::vector<TForm*> forms = {&splash, app.FrmMainRozp, app.NactiNastavForm, app.DokladForm, app.TiskForm};
    auto text = [](const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
               std::to_string(r.y());
    };
    for (TForm* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_EQ(text(form->geometry()), text(screen));
    }
}

TEST(HandheldScreen, FormsMakeRoomForTheOnScreenKeyboardAndTakeTheScreenBackWhenItGoes) {
    // The keyboard's band as Qt's virtual keyboard reports it on a 240 x 320 screen: the bottom 75 pixels.
    HandheldApp a;
    TAplikace& app = *a.gui.app;
    const QRect keyboard(0, 245, 240, 75);
    app.PrijemHotForm->ZobrazitFormular();
    test::processEvents();
    app.klavesniceZmenena(keyboard);
    test::processEvents();
    for (TForm* form : {static_cast<TForm*>(app.FrmMainRozp), static_cast<TForm*>(app.PrijemHotForm),
                        static_cast<TForm*>(app.NactiNastavForm), static_cast<TForm*>(app.NovyDoklForm)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_EQ(form->geometry(), QRect(0, 0, 240, 245));
    }
    // The cash receipt's "OK" and "Zpět" stay above the keyboard, where a finger can reach them.
    for (const char* name : {"Button1", "Button2"}) {
        SCOPED_TRACE(name);
        auto* b = child<QAbstractButton>(app.PrijemHotForm, name);
        ASSERT_NE(b, nullptr);
        EXPECT_LE(b->mapTo(app.PrijemHotForm, QPoint(0, b->height())).y(), keyboard.top());
    }
    // A band that is not at the bottom of the screen is not a keyboard the forms give way to.
    app.klavesniceZmenena(QRect(0, 10, 240, 75));
    EXPECT_EQ(app.PrijemHotForm->geometry(), QRect(0, 0, 240, 320));
    app.klavesniceZmenena(keyboard);
    app.klavesniceZmenena(QRect());
    EXPECT_EQ(app.PrijemHotForm->geometry(), QRect(0, 0, 240, 320));
    EXPECT_EQ(app.FrmMainRozp->geometry(), QRect(0, 0, 240, 320));
    app.PrijemHotForm->close();
}

TEST(HandheldScreen, NumberFieldsAskTheOnScreenKeyboardForDigitsAndTextFieldsForLetters) {
    HandheldApp a;
    TAplikace& app = *a.gui.app;
    struct Case {
        TForm* form;
        const char* field;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {
        {app.PrijemHotForm, "Edit1", Qt::ImhFormattedNumbersOnly}, // the cash amount
        {app.NovyDoklForm, "Edit1", Qt::ImhDigitsOnly},            // the document number
        {app.NovyDoklForm, "Edit2", Qt::ImhNone},                  // the note
        {app.NovyDoklForm, "Edit3", Qt::ImhFormattedNumbersOnly},  // the amount
        {app.TiskForm, "Edit1", Qt::ImhDigitsOnly},                // the copies
        {app.FormNactiRozp, "Edit1", Qt::ImhNone},                 // the route-sheet number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->objectName().toStdString() + "." + c.field);
        auto* edit = child<QLineEdit>(c.form, c.field);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly), c.hints);
        EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled)) << "the keyboard comes up for it";
    }
}

// What a box looks like once it is up: its size, its text's width and its buttons.
struct SeenBox {
    QSize size;
    int textWidth = 0;
    QStringList buttons;
};

void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*ticks > 1000) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.size = box->size();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            seen.textWidth = label->width();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        box->button(press)->click();
    });
    timer->start(5);
}

TEST(HandheldScreen, MessageBoxesTakeTheScreensWidthAndCzechButtons) {
    HandheldApp a;
    QtDialogs dialogs{[&a] { return a.gui.app->AktivniOkno.data(); }};
    a.gui.app->FrmMainRozp->ZobrazitFormular();
    test::processEvents();
    const std::string text =
        "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\nProto nebude nic vytištěno.\r\n"
        "Má se přesto doklad uzavřít?";
    SeenBox question;
    answerNextBox(question, QMessageBox::No);
    EXPECT_FALSE(dialogs.question("Tisk dokladu", text));
    // The box spans the 240 pixels instead of a column of single words.
    EXPECT_EQ(question.size.width(), 240);
    EXPECT_LE(question.size.height(), 320);
    EXPECT_GE(question.textWidth, 140);
    question.buttons.sort();
    EXPECT_EQ(question.buttons, (QStringList{"Ano", "Ne"}));

    SeenBox warning;
    answerNextBox(warning, QMessageBox::Ok);
    dialogs.warning("Příjem hotovosti.", "Uvedená částka se nepovedla uložit.");
    EXPECT_EQ(warning.size.width(), 240);
    EXPECT_EQ(warning.buttons, QStringList{"OK"});
}

TEST(HandheldScreen, FingerSizedScrollBarsCopyArrowsAndLabelledButtons) {
    HandheldApp a;
    TAplikace& app = *a.gui.app;
    const double finger = sevenMillimetres();

    TTiskForm* tisk = app.TiskForm;
    tisk->preview().Lines().assign(60, std::string(32, '='));
    tisk->ZobrazitFormular();
    test::processEvents();
    auto* memo = child<QPlainTextEdit>(tisk, "Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_GE(memo->verticalScrollBar()->width(), finger);
    EXPECT_GE(memo->horizontalScrollBar()->height(), finger);
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "a 32-character line is whole on the screen";
    for (const char* arrow : {"UpDown1Up", "UpDown1Down"}) {
        SCOPED_TRACE(arrow);
        auto* b = child<QToolButton>(tisk, arrow);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->width(), finger);
        EXPECT_GE(b->height(), finger);
    }
    tisk->close();

    // The calculator and "other packaging" buttons say what they do.
    const std::pair<TForm*, const char*> buttons[] = {{app.PrijemHotForm, "SpeedButton1"},
                                                      {app.NovyDoklForm, "SpeedButton1"},
                                                      {app.VraceneObalyForm, "SpeedButton1"},
                                                      {app.VraceneObalyForm, "SpeedButton3"}};
    for (const auto& [form, name] : buttons) {
        SCOPED_TRACE(form->objectName().toStdString() + "." + name);
        auto* b = child<QToolButton>(form, name);
        ASSERT_NE(b, nullptr);
        const QString shown = b->text().trimmed();
        EXPECT_TRUE(b->icon().isNull() ? shown.size() >= 4 : true) << shown.toStdString();
        EXPECT_NE(shown, "...");
        EXPECT_NE(shown, "+");
        EXPECT_GE(b->minimumSizeHint().expandedTo(b->minimumSize()).height(), finger);
    }

    // Beside the returned-packaging title (a nine-digit document number), the three buttons keep their whole
    // captions.
    app.VraceneObalyForm->ZobrazitFormular();
    test::processEvents();
    auto* title = child<QLabel>(app.VraceneObalyForm, "Label1");
    ASSERT_NE(title, nullptr);
    title->setText(QString::fromUtf8("Doklad: 261000001"));
    test::processEvents();
    for (const char* name : {"SpeedButton1", "SpeedButton3", "SpeedButton2"}) {
        SCOPED_TRACE(name);
        auto* b = child<QToolButton>(app.VraceneObalyForm, name);
        ASSERT_NE(b, nullptr);
        if (b->isVisible()) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
    }
    EXPECT_LE(app.VraceneObalyForm->width(), 240);
    app.VraceneObalyForm->close();

    app.DokladForm->ZobrazitFormular();
    test::processEvents();
    auto* grid = app.DokladForm->findChild<QAbstractScrollArea*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->verticalScrollBar()->sizeHint().width(), finger);
    app.DokladForm->close();
}

} // namespace
} // namespace rozpisky

// The on-screen Dialogs: real message boxes answered from inside their modal loop, owned by the form shown
// last, and the hourglass lifted while a box waits for the person.
#include "platform/ui/QtDialogs.h"
#include "GuiApp.h"
#include "shell/ui/TForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rozpisky {
namespace {

// What the person sees while a box is up.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* owner = nullptr;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts;               // as the person reads them, in the order of the standard buttons
    std::optional<Qt::CursorShape> cursor; // the override cursor; none when the normal cursor shows
};

// Watches for the next modal message box; once it is up, records it into `seen` and presses `press`.
// Gives up after about five seconds, so a box that never comes cannot answer a later one.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++*ticks > 1000) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            seen.format = label->textFormat();
        seen.owner = box->parentWidget();
        seen.buttons = box->standardButtons();
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No})
            if (QAbstractButton* shown = box->button(b))
                seen.buttonTexts << shown->text();
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            seen.cursor = cursor->shape();
        box->button(press)->click();
    });
    timer->start(5);
}

std::optional<Qt::CursorShape> overrideShape() {
    if (const QCursor* cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// Two forms of a running application; the dialogs are wired to it as the program wires them.
class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        first.ZobrazitFormular();
        second.ZobrazitFormular();
        test::processEvents();
    }
    void TearDown() override {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    test::GuiApp gui{{}, false};
    TForm first{*gui.app, "PrvniForm", QString::fromUtf8("První"), QSize(240, 320)};
    TForm second{*gui.app, "DruhyForm", QString::fromUtf8("Druhý"), QSize(240, 320)};
    QtDialogs dialogs{[this] { return gui.app->AktivniOkno.data(); }};
};

TEST_F(QtDialogsTest, BoxShowsItsIconTitleAndPlainTextOwnedByTheFormShownLast) {
    struct Case {
        BoxKind kind;
        QMessageBox::Icon icon;
    };
    // Texts of errors may hold anything, including what looks like markup; the person sees it as it is.
    const std::string text = "Chyba: položka <b>Pivo</b> &amp; více\r\nTisk bude přerušen.";
    for (const Case& c : {Case{BoxKind::Information, QMessageBox::Information},
                          Case{BoxKind::Warning, QMessageBox::Warning}, Case{BoxKind::Error, QMessageBox::Critical}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        dialogs.message(c.kind, "Tisk dokladu.", text);

        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, "Tisk dokladu.");
        EXPECT_EQ(seen.text, QString::fromStdString(text));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.owner, &second);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_EQ(seen.buttonTexts, QStringList{"OK"});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone after OK";
    }
}

TEST_F(QtDialogsTest, OwnerFollowsTheShowsAndIsNeverAHiddenForm) {
    second.close();
    first.close();
    test::processEvents();
    struct Step {
        const char* name;
        std::function<void()> act;
        TForm* owner; // the expected owner; null: any window but `hidden`
        TForm* hidden;
    };
    const std::vector<Step> steps = {
        {"first shown", [&] { first.ZobrazitFormular(); }, &first, nullptr},
        {"second shown over it", [&] { second.ZobrazitFormular(); }, &second, nullptr},
        {"second closed", [&] { second.close(); }, nullptr, &second},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        test::processEvents();
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        dialogs.information("Info", step.name);
        EXPECT_EQ(seen.text, step.name);
        if (step.owner) {
            EXPECT_EQ(seen.owner, step.owner);
        }
        if (step.hidden) {
            EXPECT_NE(seen.owner, step.hidden);
        }
    }
}

TEST_F(QtDialogsTest, QuestionReturnsThePersonsAnswer) {
    for (const auto& [press, yes] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        SCOPED_TRACE(yes);
        SeenBox seen;
        answerNextBox(seen, press);
        EXPECT_EQ(dialogs.question("Ukončení programu", "Opravu ukončit program?"), yes);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.title, QString::fromUtf8("Ukončení programu"));
        EXPECT_EQ(seen.text, QString::fromUtf8("Opravu ukončit program?"));
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        // Czech whatever translations the machine has.
        EXPECT_EQ(seen.buttonTexts, (QStringList{"Ano", "Ne"}));
        EXPECT_EQ(seen.owner, &second);
    }
}

TEST_F(QtDialogsTest, KeysReachTheFocusedFieldAgainAfterABox) {
    auto* field = new QLineEdit(&second);
    field->show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    field->setFocus();
    test::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question);
        SeenBox seen;
        answerNextBox(seen, question ? QMessageBox::No : QMessageBox::Ok);
        if (question)
            dialogs.question("Příjem hotovosti", "Pokračovat?");
        else
            dialogs.warning("Příjem hotovosti.", "Uvedená částka se nepovedla uložit.");
        EXPECT_EQ(QApplication::focusWidget(), field) << "right after the box";
        field->clear();
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &second, "75");
        EXPECT_EQ(field->text(), "75");
    }
}

TEST_F(QtDialogsTest, HourglassIsLiftedWhileABoxWaitsAndReturnsAfterIt) {
    EXPECT_EQ(overrideShape(), std::nullopt);
    dialogs.hourglass(true);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);

    SeenBox box;
    answerNextBox(box, QMessageBox::Ok);
    dialogs.error("Tisk dokladu.", "Při tisku došlo k chybě.");
    EXPECT_EQ(box.cursor, std::nullopt);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);

    SeenBox question;
    answerNextBox(question, QMessageBox::Yes);
    EXPECT_TRUE(dialogs.question("Tisk dokladu.", "Pokračovat v tisku?"));
    EXPECT_EQ(question.cursor, std::nullopt);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);

    // Calls do not nest: one "off" after two "on" restores the normal cursor, and a second "off" changes nothing.
    dialogs.hourglass(true);
    dialogs.hourglass(false);
    EXPECT_EQ(overrideShape(), std::nullopt);
    QGuiApplication::setOverrideCursor(Qt::CrossCursor); // someone else's override stays untouched
    dialogs.hourglass(false);
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();

    // Without the hourglass a box leaves the cursor as it was.
    SeenBox plain;
    answerNextBox(plain, QMessageBox::Ok);
    dialogs.information("Info", "Bez přesýpacích hodin");
    EXPECT_EQ(plain.cursor, std::nullopt);
    EXPECT_EQ(overrideShape(), std::nullopt);
}

} // namespace
} // namespace rozpisky

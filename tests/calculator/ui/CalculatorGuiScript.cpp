// Helpers that drive the modal calculator window from inside its loop.
#include "CalculatorGuiScript.h"

#include "GuiApp.h"
#include "calculator/ui/TNumoCalcButton.h"
#include "calculator/ui/TNumoCalculatorForm.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace rozpisky::test {

// whenIdle defers the script until the event loop is idle, by which point Spustit's modal loop
// should be running, so the active modal widget is expected to be the calculator form.
void insideCalculator(std::function<void(TNumoCalculatorForm&)> script) {
    whenIdle([script = std::move(script)] {
        auto* form = qobject_cast<TNumoCalculatorForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no calculator window is shown modally";
            return;
        }
        script(*form);
        // reject closes the window like Esc, so the modal loop returns and the test can go on
        // instead of hanging.
        if (form->isVisible()) {
            ADD_FAILURE() << "the script left the calculator window open";
            form->reject();
        }
    });
}

void tap(TNumoCalculatorForm& form, const QString& keys) {
    // Tokens are split on blanks, and repeated blanks are skipped. A token of only digits is
    // tapped one key per digit ("200" gives Key2, Key0, Key0); any other token names one key,
    // "Key" plus the token.
    for (const QString& token : keys.split(' ', Qt::SkipEmptyParts)) {
        bool digits = true;
        for (QChar c : token)
            digits = digits && c.isDigit();
        QStringList names;
        if (digits)
            for (QChar c : token)
                names << QStringLiteral("Key") + c;
        else
            names << QStringLiteral("Key") + token;
        for (const QString& name : names) {
            auto* key = child<TNumoCalcButton>(&form, name);
            // An unknown key name stops the whole tap, and the remaining tokens are skipped. The
            // window then usually stays open, which insideCalculator reports as a failure.
            if (!key)
                return;
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }
}

void type(TNumoCalculatorForm& form, const QString& keys) {
    // Key events go to the native window, which exists only once the form is shown through the
    // window system.
    QWindow* window = form.windowHandle();
    if (!window) {
        ADD_FAILURE() << "the calculator window has no window-system window";
        return;
    }
    for (QChar c : keys) {
        if (c == '\r')
            QTest::keyClick(window, Qt::Key_Return);
        else if (c == '\b')
            QTest::keyClick(window, Qt::Key_Backspace);
        else if (c == '\x1b')
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::keyClick(window, c.toLatin1());
    }
}

QString displayText(TNumoCalculatorForm& form) {
    auto* display = child<QLabel>(&form, QStringLiteral("Display"));
    // A placeholder text for a missing label makes a comparison fail with a readable message
    // instead of dereferencing null.
    return display ? display->text() : QStringLiteral("<no display>");
}

QString memoryIndicatorText(TNumoCalculatorForm& form) {
    auto* indicator = child<QLabel>(&form, QStringLiteral("MemoryIndicator"));
    return indicator ? indicator->text() : QStringLiteral("<no indicator>");
}

} // namespace rozpisky::test

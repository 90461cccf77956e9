// A running application for GUI tests: a temporary program directory, a started data module with scripted
// dialogs, and every form created as the program creates them.
#include "GuiApp.h"

#include "calculator/ui/QtCalculator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rozpisky::test {

GuiApp::GuiApp(std::function<void(const std::filesystem::path&)> prepare, bool createForms) {
    if (prepare)
        prepare(dir_.path());
    dm = std::make_unique<TDataModule1>(dir_.path(), dialogs, 240, 320, qtCalculatorWindowFactory());
    dm->DataModuleCreate();
    app = std::make_unique<TAplikace>(*dm);
    app->splashMinimum = std::chrono::milliseconds(0); // tests do not wait for the splash
    if (createForms)
        app->VytvoritFormulare();
}

GuiApp::~GuiApp() {
    app.reset();
    dm->DataModuleDestroy();
}

bool waitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void processEvents(int rounds) {
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

void whenIdle(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}

} // namespace rozpisky::test

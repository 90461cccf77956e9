// A running application for GUI tests: a temporary program directory, a started data module with scripted
// dialogs, and every form created as the program creates them.
#pragma once

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace rozpisky::test {

class GuiApp {
public:
    // prepare: runs on the empty program directory before the data module starts (write Rozpisky.ini,
    // Rozpisky.cfg, Predvolby.ini, tables ...). createForms false leaves the forms to the test. The splash of
    // the main menu's creation has no minimum time here (app->splashMinimum is 0).
    explicit GuiApp(std::function<void(const std::filesystem::path&)> prepare = {}, bool createForms = true);
    ~GuiApp();

    const std::filesystem::path& dir() const { return dir_.path(); }

    TempDir dir_;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TAplikace> app;
};

// The child of a form with this object name and type; fails the test (and returns null) when there is none.
template <class W>
W* child(QWidget* form, const QString& name) {
    W* w = form ? form->findChild<W*>(name) : nullptr;
    if (!w)
        ADD_FAILURE() << "no " << name.toStdString() << " on " << (form ? form->objectName().toStdString() : "null");
    return w;
}

// Lets queued events (shows, activations, posted calls) run.
void processEvents(int rounds = 3);

// Polls until condition holds (true) or ms passed (false), keeping the event loop going.
bool waitUntil(const std::function<bool()>& condition, int ms);

// Runs action once the event loop is entered next (for answering a modal form or box from the test).
void whenIdle(std::function<void()> action);

} // namespace rozpisky::test

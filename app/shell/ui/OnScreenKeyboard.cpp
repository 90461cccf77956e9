// Finding the virtual keyboard's plugin and naming it as Qt's input method.
#include "shell/ui/OnScreenKeyboard.h"

#include <QDir>

#include <cstdlib>
#include <cstring>

namespace rozpisky {

// Looks in each folder's platforminputcontexts subfolder and stops at the first file matching the
// pattern; an empty list, or folders that hold no such subfolder, give false.
bool OnScreenKeyboard::pluginAvailable(const QStringList& pluginFolders) {
    for (const QString& folder : pluginFolders) {
        const QDir contexts(folder + QStringLiteral("/platforminputcontexts"));
        if (!contexts.entryList({QStringLiteral("lib*virtualkeyboard*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

OnScreenKeyboard::Choice OnScreenKeyboard::prepare(bool requested, const QStringList& pluginFolders) {
    Choice choice;
    choice.requested = requested;
    const char* current = std::getenv("QT_IM_MODULE");
    if (!requested) {
        // Only an exact match with kInputMethod is removed; a value such as another desktop input
        // method stays in the environment.
        if (current && std::strcmp(current, kInputMethod) == 0)
            ::unsetenv("QT_IM_MODULE");
        return choice;
    }
    // A missing plugin leaves selected false and the environment untouched; only the note tells
    // the caller.
    if (!pluginAvailable(pluginFolders)) {
        choice.note = std::string("Klavesnice na obrazovce neni k dispozici (chybi balicek ") + kPackage +
                      "), text se zadava z klavesnice zarizeni.";
        return choice;
    }
    ::setenv("QT_IM_MODULE", kInputMethod, 1);
    choice.selected = true;
    return choice;
}

} // namespace rozpisky

// Choosing Qt's virtual keyboard as the input method, before the application object is made.
#pragma once

#include <QStringList>

#include <string>

namespace rozpisky {

// Qt picks its input method once, when the application object is made, from the environment variable
// QT_IM_MODULE. The program decides it from the option ZobrazitSWKBD just before that moment.
class OnScreenKeyboard {
public:
    static constexpr const char* kInputMethod = "qtvirtualkeyboard";
    static constexpr const char* kPackage = "qt6-virtualkeyboard-plugin";

    struct Choice {
        bool requested = false; // the settings ask for the on-screen keyboard
        bool selected = false;  // QT_IM_MODULE now names the virtual keyboard
        // Not empty when the keyboard was asked for but cannot be had: one line for the event log (ASCII, as
        // the log's other lines).
        std::string note;
    };

    // True when one of the plugin folders holds the virtual keyboard's input-method library
    // (platforminputcontexts/lib*virtualkeyboard*.so).
    static bool pluginAvailable(const QStringList& pluginFolders);

    // Call before the application object exists. requested: the option ZobrazitSWKBD. When requested and
    // the plugin is among pluginFolders, QT_IM_MODULE is set to kInputMethod (over any other input method of
    // the environment: the device's settings decide). When requested but the plugin is missing, the
    // environment is left as it is and the choice carries a note. When not requested, a QT_IM_MODULE naming
    // the virtual keyboard is removed; another input method of the environment (a desktop's) stays.
    static Choice prepare(bool requested, const QStringList& pluginFolders);
};

} // namespace rozpisky

// rozpisky-screenshots --dir PROGRAMDIR --out DIR: pictures of every form of the application at 240x320;
// rozpisky-screenshots --grab-screen FILE: a picture of the whole screen as the window system shows it.
#include "ScreenshotSession.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>

#include <iostream>
#include <string>

namespace {

// The offscreen platform reports every window call it cannot carry out (raise, size hints); those lines say
// nothing about the forms and are dropped. Everything else goes to stderr as usual.
void filterPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
}

constexpr const char* kUsage = "usage: rozpisky-screenshots --dir PROGRAMDIR --out DIR\n"
                               "       rozpisky-screenshots --grab-screen FILE.png\n";

// The whole screen with every program's windows on it (on an X server: the root window), for pictures of what
// another program shows, such as the real program with its on-screen keyboard.
int grabScreen(int argc, char** argv, const std::string& file) {
    QApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::cerr << "rozpisky-screenshots: no screen to grab\n";
        return 1;
    }
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull() || !picture.save(QString::fromStdString(file), "PNG", 0)) {
        std::cerr << "rozpisky-screenshots: cannot grab the screen into " << file << "\n";
        return 1;
    }
    std::cout << "saved " << file << " (" << picture.width() << "x" << picture.height() << ")\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path programDir;
    std::filesystem::path outDir;
    std::string grabFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--dir" || arg == "--out") && i + 1 < argc)
            (arg == "--dir" ? programDir : outDir) = argv[++i];
        else if (arg == "--grab-screen" && i + 1 < argc)
            grabFile = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (!grabFile.empty())
        return grabScreen(argc, argv, grabFile);
    if (programDir.empty() || outDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(programDir, ec)) {
        std::cerr << "rozpisky-screenshots: the program directory " << programDir << " does not exist\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(filterPlatformNotes);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        rozpisky::screenshots::ScreenshotSession session(programDir, outDir, std::cout);
        const int saved = session.run();
        std::cout << saved << " pictures in " << outDir.string() << "\n";
        return saved > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "rozpisky-screenshots: " << e.what() << "\n";
        return 1;
    }
}

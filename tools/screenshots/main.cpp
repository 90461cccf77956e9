// rozpisky-screenshots --dir PROGRAMDIR --out DIR: pictures of every form of the application at 240x320.
#include "ScreenshotSession.h"

#include <QApplication>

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

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path programDir;
    std::filesystem::path outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--dir" || arg == "--out") && i + 1 < argc)
            (arg == "--dir" ? programDir : outDir) = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: rozpisky-screenshots --dir PROGRAMDIR --out DIR\n";
            return 0;
        }
    }
    if (programDir.empty() || outDir.empty()) {
        std::cerr << "usage: rozpisky-screenshots --dir PROGRAMDIR --out DIR\n";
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

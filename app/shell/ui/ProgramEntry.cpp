// The program entry of rozpisky: one instance per user, then the data module, every form and the message loop.
#include "shell/ui/ProgramEntry.h"

#include "platform/ProgramDirLock.h"
#include "platform/ProgramPaths.h"
#include "platform/RunMarker.h"
#include "platform/ui/QtDialogs.h"
#include "shell/EarlySettings.h"
#include "shell/TDataModule1.h"
#include "shell/ui/OnScreenKeyboard.h"
#include "shell/ui/RozpiskyApplication.h"
#include "shell/ui/SingleInstance.h"
#include "shell/ui/TAplikace.h"
#include "shell/ui/TFrmMainRozp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace rozpisky {

ProgramEntry::Arguments ProgramEntry::parseArguments(int argc, char** argv) {
    Arguments result;
    std::filesystem::path dirOption;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dir") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                result.error = "--dir needs a directory";
                return result;
            }
            dirOption = argv[++i];
        } else if (arg.starts_with("--dir=")) {
            dirOption = arg.substr(6);
            if (dirOption.empty()) {
                result.error = "--dir needs a directory";
                return result;
            }
        }
    }
    result.programDir = programDirectory(dirOption);
    return result;
}

namespace {

// SIGTERM and SIGINT (a system shutdown, Ctrl-C) end the run as closing the main menu does, without the question:
// the handler only writes a byte that the message loop reads.
int signalPipe[2] = {-1, -1};

void onEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Installs the handlers; returns a notifier that ends every event loop once a signal arrived (null on failure).
std::unique_ptr<QSocketNotifier> watchEndSignals(bool& ended) {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&ended] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        ended = true;
        QCoreApplication::exit(0); // leaves nested loops too (a modal form or box open at that moment)
    });
    return notifier;
}

} // namespace

int ProgramEntry::run(int& argc, char** argv, CalculatorWindowFactory calculatorWindowFactory) {
    const Arguments arguments = parseArguments(argc, argv);

    SingleInstance instance;
    if (!instance.isFirstInstance()) {
        // The running instance comes to the front; this start shows nothing. Nobody listening ends it all the same.
        QCoreApplication core(argc, argv);
        if (instance.directory().empty())
            std::cerr << "rozpisky: no usable runtime directory for the instance lock; ending as if one ran\n";
        instance.wakeRunningInstance();
        return 0;
    }

    if (!arguments.error.empty()) {
        std::cerr << "rozpisky: " << arguments.error << "\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(arguments.programDir, ec)) {
        std::cerr << "rozpisky: the program directory " << arguments.programDir << " does not exist\n";
        return 2;
    }

    // Qt takes its input method when the application object is made: Qt's virtual keyboard where the settings
    // ask for the soft keyboard.
    const OnScreenKeyboard::Choice keyboard =
        OnScreenKeyboard::prepare(EarlySettings::ZobrazitSWKBD(arguments.programDir), QCoreApplication::libraryPaths());
    if (!keyboard.note.empty())
        std::cerr << "rozpisky: the settings ask for the on-screen keyboard, but " << OnScreenKeyboard::kPackage
                  << " is not installed; text is typed on the device's keys\n";

    QtDialogs dialogs; // outlives the application object, whose error reporter uses it
    RozpiskyApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // the main menu's closing ends the loop, no other window
    // Qt's own texts (edit menus, standard buttons) in Czech where the machine has Qt's Czech translations; the
    // message boxes set their buttons' texts themselves, so they read Czech without them as well.
    QTranslator qtCesky;
    if (qtCesky.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtCesky);
    application.setErrorReporter([&dialogs](const std::string& text) { dialogs.error("Rozpisky", text); });
    // The directory is claimed for the whole run, so rozpisky-tool refuses it meanwhile. One that the tool (or a
    // program of another user session) holds is refused before anything in it is opened.
    const ProgramDirLock claim(arguments.programDir, "rozpisky");
    if (claim.state() == ProgramDirLock::State::Busy) {
        const std::string holder = claim.holder().empty() ? "another program" : claim.holder();
        std::cerr << "rozpisky: the program directory " << arguments.programDir << " is in use by " << holder << "\n";
        dialogs.error(TDataModule1::kNadpisSpusteni, "Složku programu " + arguments.programDir.string() +
                                                         " právě používá jiný program (" + holder +
                                                         ").\r\nPo jeho skončení spusťte program znovu.");
        application.setErrorReporter({});
        return 1;
    }
    if (!claim.held())
        std::cerr << "rozpisky: cannot claim the program directory (" << claim.file() << ": " << claim.error()
                  << "); running without the claim\n";
    QSize screen(240, 320);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->size();
    FirstInstance run;
    run.programDir = arguments.programDir;
    run.screen = screen;
    run.calculatorWindowFactory = std::move(calculatorWindowFactory);
    run.instance = &instance;
    if (!keyboard.note.empty())
        run.startNotes.push_back(keyboard.note);
    run.applicationChanged = [&dialogs](TAplikace* app) {
        if (app)
            dialogs.setOwner([app] { return app->AktivniOkno.data(); });
        else
            dialogs.setOwner({});
    };
    bool endedBySignal = false;
    const auto signalWatch = watchEndSignals(endedBySignal);
    const int result = runFirstInstance(dialogs, std::move(run));
    application.setErrorReporter({});
    if (endedBySignal)
        RunMarker::atNormalEnd(arguments.programDir); // the tables were closed and tested: an orderly end
    return result;
}

int ProgramEntry::runFirstInstance(Dialogs& dialogs, FirstInstance run) {
    TDataModule1 dataModule(run.programDir, dialogs, run.screen.width(), run.screen.height(),
                            std::move(run.calculatorWindowFactory));
    try {
        dataModule.DataModuleCreate();
    } catch (const std::exception& e) {
        // The event log or the running marker could not be set up: nothing can run without them.
        std::cerr << "rozpisky: " << e.what() << "\n";
        dialogs.error("Rozpisky", e.what());
        return 1;
    }
    for (const std::string& note : run.startNotes)
        dataModule.ZapisDoLogu(note);

    int result = 0;
    {
        TAplikace app(dataModule);
        app.splashMinimum = run.splashMinimum;
        if (run.applicationChanged)
            run.applicationChanged(&app);
        app.VytvoritFormulare();
        QEventLoop loop;
        QObject::connect(app.FrmMainRozp, &TForm::zavreno, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Wake-ups are taken once the main menu exists; a second start before that finds nobody and ends.
        if (run.instance) {
            QObject::connect(run.instance, &SingleInstance::wakeUp, app.FrmMainRozp, &TFrmMainRozp::ZobrazOkno);
            if (!run.instance->listen())
                std::cerr << "rozpisky: no wake-up socket at " << run.instance->serverPath() << "\n";
        }
        app.FrmMainRozp->ZobrazitFormular();
        result = loop.exec();
        if (run.instance)
            QObject::disconnect(run.instance, nullptr, app.FrmMainRozp, nullptr);
        if (run.applicationChanged)
            run.applicationChanged(nullptr);
    }
    dataModule.DataModuleDestroy();
    return result;
}

} // namespace rozpisky

// The rozpisky program: one instance per user, the data module, every form, the message loop.
#include "platform/ProgramPaths.h"
#include "platform/ui/QtDialogs.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"
#include "shell/ui/TFrmMainRozp.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace rozpisky;
    QApplication application(argc, argv);
    std::filesystem::path dir = executableDirectory();
    if (const char* env = std::getenv("ROZPISKY_DIR"); env && *env)
        dir = env;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--dir")
            dir = argv[i + 1];
    QtDialogs dialogs;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    TDataModule1 dataModule(dir, dialogs, screen.width(), screen.height());
    dataModule.DataModuleCreate();
    int result = 0;
    {
        TAplikace app(dataModule);
        dialogs.setOwner([&app] { return app.AktivniOkno.data(); });
        app.VytvoritFormulare();
        app.FrmMainRozp->show();
        result = application.exec();
    }
    dataModule.DataModuleDestroy();
    return result;
}

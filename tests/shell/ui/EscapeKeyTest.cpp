// Escape is "Zpět" on every form of the application: the form closes as its "Zpět" button closes it.
#include "GuiApp.h"
#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "printing/ui/TTiskForm.h"
#include "shell/ui/TFrmMainRozp.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QApplication>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

// Each form is shown, Escape is sent to it, and it must be hidden afterwards.
TEST(EscapeKey, ClosesEveryFormAsZpetDoes) {
    test::GuiApp gui([](const std::filesystem::path& dir) {
        std::ofstream(dir / "Rozpisky.ini") << "[Connect]\r\nFirma=Pivovar\r\n";
    });
    TAplikace& app = *gui.app;
    // The new-document form is prepared before any form is shown, so it is ready when its turn in
    // the list comes.
    app.NovyDoklForm->Pripravit(999, QString::fromUtf8("Příjem hotovosti"), QString::fromUtf8("Příjem hotovosti"),
                                true);
    const std::pair<const char*, TForm*> forms[] = {
        {"document list", app.DokladForm},
        {"document menu", app.MenuDokladForm},
        {"transfers menu", app.PrenosForm},
        {"detail", app.DetailDoklForm},
        {"returned packaging", app.VraceneObalyForm},
        {"cash receipt", app.PrijemHotForm},
        {"packaging account", app.ObaloveKontoForm},
        {"route-sheet download", app.FormNactiRozp},
        {"upload", app.PosliDataForm},
        {"settings download", app.NactiNastavForm},
        {"print preview", app.TiskForm},
        {"new document", app.NovyDoklForm},
    };
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        form->ZobrazitFormular();
        // Waiting until the form is active makes the key press reach this form.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        test::processEvents();
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget when that widget belongs to this form, and to the
        // form itself otherwise.
        QTest::keyClick(focus && focus->window() == form ? focus : form, Qt::Key_Escape);
        test::processEvents();
        EXPECT_FALSE(form->isVisible());
        // Closing the form explicitly means a form that stayed open does not carry over into the
        // next iteration.
        form->close();
    }
    // Escape must close every form without asking any question.
    EXPECT_TRUE(gui.dialogs.questions.empty());
}

} // namespace
} // namespace rozpisky

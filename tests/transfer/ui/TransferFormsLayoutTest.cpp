// The four transfer forms on a handheld screen and with the menu bar: their controls fit 240 x 320, and with
// ZobrazitMenu the two named buttons move into the bar and keep working from there.
#include "TransferDevice.h"

#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace rozpisky::test {
namespace {

std::vector<TForm*> transferForms(const GuiApp& gui) {
    return {gui.app->PrenosForm, gui.app->FormNactiRozp, gui.app->PosliDataForm, gui.app->NactiNastavForm};
}

TEST(TransferFormsLayout, EveryFormFitsTheHandheldScreenWithItsStatusShown) {
    GuiApp gui([](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{4567}); });
    for (TForm* form : transferForms(gui)) {
        SCOPED_TRACE(form->objectName().toStdString());
        // The status and progress controls appear during a transfer; the form must still fit then.
        for (const char* name : {"ProgressBar1", "Label3", "Label6"})
            if (auto* w = form->findChild<QWidget*>(name))
                w->setVisible(true);
        if (auto* status = form->findChild<QLabel*>("Label6"))
            status->setText(QString::fromUtf8("Nastavení bylo načteno.\r\nZměna nastavení se projeví až\r\n"
                                              "po opětovném spuštění programu."));
        const QSize needed = form->minimumSizeHint();
        EXPECT_LE(needed.width(), 240);
        EXPECT_LE(needed.height(), 320);
        form->resize(240, 320);
        form->show();
        processEvents();
        for (auto* button : form->findChildren<QPushButton*>()) {
            EXPECT_LE(button->geometry().right(), 240) << button->objectName().toStdString();
            EXPECT_LE(button->geometry().bottom(), 320) << button->objectName().toStdString();
        }
        form->close();
    }
}

TEST(TransferFormsLayout, MenuBarTakesTheStartAndBackButtons) {
    GuiApp gui([](const std::filesystem::path& dir) {
        prepareDevice(dir, DeviceSetup{4567, "heslo", "<ZobrazitMenu>TRUE</ZobrazitMenu>"});
    });
    ASSERT_TRUE(gui.dm->Konfigurace.ZobrazitMenu);
    // The transfers menu names no buttons: its bar has one blank entry and its four buttons stay.
    QMenuBar* bar = gui.app->PrenosForm->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), " ");
    for (auto* button : gui.app->PrenosForm->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();

    for (TForm* form : {static_cast<TForm*>(gui.app->FormNactiRozp), static_cast<TForm*>(gui.app->PosliDataForm),
                        static_cast<TForm*>(gui.app->NactiNastavForm)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        bar = form->menuBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->actions().size(), 2);
        EXPECT_EQ(bar->actions()[0]->text(), "Start");
        EXPECT_EQ(bar->actions()[1]->text(), QString::fromUtf8("Zpět"));
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isHidden());
        EXPECT_TRUE(child<QPushButton>(form, "Button2")->isHidden());
        form->ZobrazitFormular();
        processEvents();
        bar->actions()[1]->trigger();
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace
} // namespace rozpisky::test

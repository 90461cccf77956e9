// The download wired to the data module: its shared tables are re-created and filled, their indexes stay
// current, the file check runs through it and VkladaniObalu is off again afterwards.
#include "ImportFixture.h"
#include "RouteSheetGenerator.h"
#include "TestServer.h"
#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

namespace rozpisky {
namespace {

using namespace std::chrono_literals;

TEST(DataModuleDownload, RouteSheetReplacesTheDataModulesTables) {
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    FormatSettings fs;
    TDataModule1 dm(dir.path(), dialogs, 240, 320, CalculatorWindowFactory{}, fs);
    dm.setDesktopDirectory(dir.path() / "Desktop");
    dm.setProgramFile("/opt/Rozpisky/Rozpisky");
    dm.DataModuleCreate();
    dm.VytvoritIndexy();

    test::TestServer server;
    sample::RouteSheetSpec spec;
    spec.number = 4321;
    spec.documents = 12;
    spec.linesPerDocument = 3;
    server.offer("Rozpiska4321", sample::generateRouteSheet(spec));

    DataModuleTableStore store(dm);
    test::RecordingView view;
    RouteSheetDownloadSettings s = DataModuleTableStore::nastaveniStazeni(dm);
    s.Pripojeni = server.connectInfo();
    s.limits = TransferLimits{2s, 2s};
    s.pauseAfterSuccess = 0ms;
    RouteSheetDownload download(store, view, dialogs, dm, s);
    ASSERT_TRUE(download.Button1Click("4321")) << (dialogs.boxes.empty() ? "" : dialogs.boxes[0].text);

    EXPECT_EQ(dm.DBDoklad.recordCount(), 12);
    EXPECT_EQ(dm.DBOperace.recordCount(), 36);
    EXPECT_EQ(dm.DBDoklad.asInteger("Rok"), 2026); // dates read in the data module's "dd/mm/yy"
    EXPECT_EQ(dm.DBDoklad.indexName(), "Poradi");
    EXPECT_EQ(dm.DBOperace.indexName(), "Doklad");
    EXPECT_EQ(dm.DBObaly.indexName(), "Kod");
    EXPECT_FALSE(dm.VkladaniObalu);
    const std::string logText = test::TempDir::read(dir.file("Rozpisky.Log"));
    EXPECT_NE(logText.find("DBOperace.dbf a jeho velikost souhlasi. Soubor je OK. Obsahuje 36 zaznamu."),
              std::string::npos);
    dm.DataModuleDestroy();
}

} // namespace
} // namespace rozpisky

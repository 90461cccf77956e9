// A device set up for the transfer forms against the real rozpisky-server: the program directory, the route
// sheets the server offers, and a watchdog that ends a modal form the test failed to close.
#include "TransferDevice.h"

#include "RouteSheetGenerator.h"
#include "platform/ServiceTextHash.h"
#include "store/config/IniFile.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <QApplication>
#include <QWidget>

#include <fstream>

namespace rozpisky::test {

namespace {

// Binary mode writes the bytes as given, so "\n" and "\r\n" reach the file unchanged. An existing
// file is overwritten.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

// Writes three files into the program directory. The [Servis] section holds the service texts only
// as hashes, each made with its own salt.
void prepareDevice(const std::filesystem::path& dir, const DeviceSetup& setup) {
    writeFile(dir / "Predvolby.ini",
              "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(setup.port) +
                  "\nUzivatel=ridic\nHeslo=" + setup.password +
                  "\nSouborNastaveni=PIVO\n[Servis]\nFirma=" + ServiceTextHash::makeWithSalt("Servis", "sul1") +
                  "\nIDRidice=" + ServiceTextHash::makeWithSalt("0000", "sul2") + "\n");
    // The extra lines come right after the Connect keys, so they land in section Connect.
    writeFile(dir / "Rozpisky.ini", "[Connect]\nFirma=Pivovar\nIDRidice=R07\n" + setup.iniExtra);
    // cfgExtra goes before the closing tag, so its elements become children of Nastaveni. The line
    // ends are CRLF.
    writeFile(dir / "Rozpisky.cfg",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Nastaveni>\r\n<Firmy><Firma><ID>1</ID>"
              "<Oznaceni>Pivovar</Oznaceni></Firma></Firmy>\r\n" +
                  setup.cfgExtra + "</Nastaveni>\r\n");
}

// Plain "\n" line ends. Tests convert them with crLf before comparing with the stored file.
std::string settingsFile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nastaveni>\n  <Firmy>\n    <Firma>\n      <ID>4</ID>\n"
           "      <Oznaceni>Pivovar Nový</Oznaceni>\n    </Firma>\n  </Firmy>\n</Nastaveni>\n";
}

// The shape is fixed so counts are predictable: 2 lines per document, 3 customers, company 1, no
// credit notes and no documents without an address. routeSheet(4321, 6) yields 6 documents and 12
// lines.
std::string routeSheet(long long number, int documents) {
    sample::RouteSheetSpec sheet;
    sheet.number = number;
    sheet.documents = documents;
    sheet.linesPerDocument = 2;
    sheet.customers = 3;
    sheet.accountRowsPerCustomer = 2;
    sheet.companyIds = {1};
    sheet.creditNoteShare = 0;
    sheet.noAddressShare = 0;
    return sample::generateRouteSheet(sheet);
}

// Imports the content directly, with no server, a view that does nothing and dialogs that stay
// silent. A failed import fails the calling test, but ASSERT returns only from this function.
void loadRouteSheet(GuiApp& gui, const std::string& content) {
    DataModuleTableStore store(*gui.dm);
    NullRouteSheetView view;
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(*gui.dm);
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    SilentDialogs silent;
    ASSERT_TRUE(RouteSheetDownload(store, view, silent, *gui.dm, settings).importovat(content));
}

std::string eventLog(const GuiApp& gui) {
    return TempDir::read(gui.dir() / "Rozpisky.Log");
}

// The "<missing>" default tells an absent key apart from one stored empty.
std::string iniValue(const GuiApp& gui, const std::string& section, const std::string& key) {
    return IniFile(gui.dir() / "Rozpisky.ini").readString(section, key, "<missing>");
}

// Single-shot, so it fires at most once. Closing the visible top-level windows lets a modal call
// that is still waiting return, so the test can end.
ModalWatchdog::ModalWatchdog(int seconds) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
        ADD_FAILURE() << "a form was still open when the watchdog ran out";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    });
    timer_.start(seconds * 1000);
}

} // namespace rozpisky::test

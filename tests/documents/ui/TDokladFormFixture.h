// A running application with a small route sheet in its tables, for the tests of the document list and menu.
#pragma once

#include "GuiApp.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <filesystem>
#include <memory>
#include <string>

namespace rozpisky::test {

// One document of the fixture; fields not named stay blank.
struct ListDoc {
    long long cislo;
    long long poradi;
    long long idAdresy = 5;
    long long typ = 1;
    double celkem = 0;
    double zaObaly = 0;
    double zaplaceno = 0;
    bool uzavren = false;
    double zaokrNew = 0;
};

// Route sheet 4711 (not sent) and two customers: ID 5 "Hospoda U Lípy", ID 7 "Bar Na Rohu". Documents, stored in
// this physical order but listed by Poradi:
//   1003 (Poradi 3, customer 5): closed, 50 paid, 20 of packaging    -> red text on light blue
//   1001 (Poradi 1, customer 5): open, total 1234.5, nothing paid    -> default colours
//   1004 (Poradi 4, no address, type 500): ZaObaly exactly 0.01       -> default colours
//   1002 (Poradi 2, customer 7): ZaObaly 0.02                        -> light green
// The document table is left on 1001.
class DocumentListApp {
public:
    // cfg: the text of Rozpisky.cfg, or empty for none.
    explicit DocumentListApp(const std::string& cfg = {});

    TAplikace& app() { return *gui->app; }
    TDataModule1& dm() { return *gui->dm; }
    ScriptedDialogs& dialogs() { return gui->dialogs; }

    void addDocument(const ListDoc& d);
    // Moves DBDoklad (filter off) to the document with this number; fails the test when it is missing.
    void gotoDocument(long long cislo);
    // Sets the route sheet's Odeslano.
    void setOdeslano(bool sent);

    std::unique_ptr<GuiApp> gui;
};

// True when some pixel of the rectangle is plainly red (the colour of closed documents' text).
bool hasRedPixel(const QImage& image, const QRect& rect);

} // namespace rozpisky::test

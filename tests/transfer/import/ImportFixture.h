// Shared pieces of the import tests: a view that records what the form would show, and a program
// directory with the nine tables, boxes and log lines recorded.
#pragma once

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "platform/FormatSettings.h"
#include "transfer/TabulkyStore.h"
#include "transfer/RouteSheetImport.h"
#include "transfer/RouteSheetView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rozpisky::test {

// Records every status text and the last state of the other controls.
class RecordingView : public RouteSheetView {
public:
    void setStatus(const std::string& text) override { statuses.push_back(text); }
    void showStatus(bool visible) override { statusVisible = visible; }
    void setProgressMax(std::int64_t maximum) override { progressMax = maximum; }
    void setProgressPosition(std::int64_t position) override {
        progressPosition = position;
        positions.push_back(position);
    }
    void showProgress(bool visible) override { progressVisible = visible; }
    void enableStart(bool enabled) override { startEnabled = enabled; }
    void closeTransfersMenu() override { ++menuClosed; }
    void openDocumentList() override { ++listOpened; }

    std::vector<std::string> statuses;
    std::vector<std::int64_t> positions;
    bool statusVisible = false;
    bool progressVisible = false;
    bool startEnabled = true;
    std::int64_t progressMax = 100;
    std::int64_t progressPosition = 0;
    int menuClosed = 0;
    int listOpened = 0;
};

// The application's value formats: "dd/mm/yy" dates with "/", "." as the decimal separator.
inline FormatSettings applicationFormat() {
    FormatSettings fs;
    fs.decimalSeparator = ".";
    fs.shortDateFormat = "dd/mm/yy";
    fs.dateSeparator = "/";
    return fs;
}

// A program directory whose nine tables exist and are open.
class ImportTest : public ::testing::Test {
protected:
    ImportTest() : store(dir.path(), dialogs, log) {
        programFormatSettings() = applicationFormat();
        store.VytvoritDbfSoubory(false);
        log.lines.clear(); // the set-up's own lines are no part of what the tests look at
    }

    RouteSheetImportOptions options() const {
        RouteSheetImportOptions o;
        o.format = applicationFormat();
        return o;
    }
    // ZpracujRozpisku of the text with VkladaniObalu on, as the download runs it.
    void importuj(const std::string& xml, RouteSheetImportOptions o) {
        store.setVkladaniObalu(true);
        RouteSheetImport import(store, view, dialogs, log, o);
        try {
            import.ZpracujRozpisku(xml);
        } catch (...) {
            store.setVkladaniObalu(false);
            throw;
        }
        store.setVkladaniObalu(false);
        archiv = import.archiv();
    }
    void importuj(const std::string& xml) { importuj(xml, options()); }

    dbf::Table& table(TableId id) { return store.table(id); }
    // The values of one field over the table's records in its current order.
    std::vector<std::string> column(TableId id, const std::string& field) {
        dbf::Table& t = table(id);
        std::vector<std::string> values;
        for (t.first(); !t.eof(); t.next())
            values.push_back(t.asString(field));
        return values;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    RecordingLog log;
    RecordingView view;
    TabulkyStore store;
    std::filesystem::path archiv;
};

} // namespace rozpisky::test

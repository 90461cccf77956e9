// The nine tables of one directory with a table set-up of their own, for work without the data module: the
// trial run of the route-sheet import, benchmarks, fuzzing and tests.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "store/Tabulky.h"
#include "store/config/Konfigurace.h"
#include "transfer/RouteSheetStore.h"

namespace rozpisky {

// Creation, indexes and the file check are the data module's (Tabulky) under the built-in options; the
// returned-packaging table carries the insert guard (an insert is cancelled unless VkladaniObalu is on).
// Boxes and log lines go to the given sinks, which must outlive the store. Tables stay closed until
// VytvoritDbfSoubory.
class TabulkyStore : public RouteSheetStore {
public:
    TabulkyStore(const std::filesystem::path& dir, Dialogs& dialogs, LogSink& log);

    dbf::Table& table(TableId id) override { return tabulky_.tabulka(id); }
    void VytvoritDbfSoubory(bool znovu) override { tabulky_.VytvoritDbfSoubory(znovu); }
    void VytvoritIndexy() override { tabulky_.VytvoritIndexy(); }
    void KontrolaSouboru(TableId id) override { tabulky_.KontrolaSouboru(tabulky_.tabulka(id)); }
    void setVkladaniObalu(bool on) override { vkladaniObalu_ = on; }
    std::filesystem::path AdresarProgramu() const override { return dir_; }

    bool VkladaniObalu() const { return vkladaniObalu_; }
    Tabulky& tabulky() { return tabulky_; }

private:
    std::filesystem::path dir_;
    Konfigurace konfigurace_;
    Tabulky tabulky_;
    bool vkladaniObalu_ = false;
};

} // namespace rozpisky

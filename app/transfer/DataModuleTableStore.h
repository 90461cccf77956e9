// The route-sheet download's view of the data module: its nine shared tables, table set-up, file check, the
// VkladaniObalu flag, and the connection and options a download uses.
#pragma once

#include "shell/TDataModule1.h"
#include "transfer/RouteSheetDownload.h"
#include "transfer/RouteSheetStore.h"

namespace rozpisky {

// Borrows the data module, which must outlive it.
class DataModuleTableStore : public RouteSheetStore {
public:
    explicit DataModuleTableStore(TDataModule1& dataModule) : dm_(dataModule) {}

    dbf::Table& table(TableId id) override { return dm_.tabulky().tabulka(id); }
    void VytvoritDbfSoubory(bool znovu) override { dm_.tabulky().VytvoritDbfSoubory(znovu); }
    void VytvoritIndexy() override { dm_.VytvoritIndexy(); }
    void KontrolaSouboru(TableId id) override { dm_.KontrolaSouboru(table(id)); }
    void setVkladaniObalu(bool on) override { dm_.VkladaniObalu = on; }
    std::filesystem::path AdresarProgramu() const override { return dm_.programDir(); }

    // Pripojeni, KodovanyLogin, PoNacteniSmazatRozpisku, ZobrazitSWKBD and the regional settings of the
    // data module; the other settings keep their defaults.
    static RouteSheetDownloadSettings nastaveniStazeni(TDataModule1& dm) {
        RouteSheetDownloadSettings s;
        s.Pripojeni = dm.Pripojeni;
        s.KodovanyLogin = dm.Konfigurace.KodovanyLogin;
        s.PoNacteniSmazatRozpisku = dm.Konfigurace.PoNacteniSmazatRozpisku;
        s.ZobrazitSWKBD = dm.Konfigurace.ZobrazitSWKBD;
        s.limitStahovani = ProtocolClient::limitZMegabajtu(dm.Konfigurace.LimitStahovaniMB);
        s.import.format = dm.formatSettings();
        return s;
    }

private:
    TDataModule1& dm_;
};

} // namespace rozpisky

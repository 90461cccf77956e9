// rozpisky-tool's document commands (list, return, pay, new, close) run as a program over real table files.
#include "DocumentTables.h"
#include "documents/KeyFilters.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace rozpisky::test {
namespace {

ToolRun runTool(const TempDir& dir, const std::string& args) { return runToolIn(dir, args); }

// A route with two customer documents and one packaging type, written to files and closed for the tool.
class DocumentCommands : public ::testing::Test {
protected:
    DocumentCommands() {
        t.addRouteSheet(1234567, false);
        t.addAddress(5, "U Lípy");
        t.addPackType(prep);
        t.addAccountRow(5, prep, 10, 0);
        t.addDocument({.CisloDokl = 1001, .Celkem = 1000.40, .ZaokrNew = -0.40, .Poradi = 1});
        t.addReturnedRow(prep, 0);
        t.addDocument({.CisloDokl = 1002, .Celkem = 500, .Zaplaceno = 480, .Poradi = 2});
        t.addReturnedRow(prep, 0);
        closeTables();
    }
    void closeTables() {
        for (dbf::Table* table :
             {&t.DBRozpiska, &t.DBObalKonto, &t.DBAdresy, &t.DBDoklad, &t.DBDoklDPH, &t.DBObaly, &t.DBVraceneObaly})
            table->close();
    }
    // Reopens the document table and moves to a document.
    double docField(long long cislo, const char* field) {
        dbf::Table d(t.dir.file("DBDoklad.dbf").string());
        d.open();
        for (d.first(); !d.eof(); d.next())
            if (d.asInteger("CisloDokl") == cislo)
                return d.asFloat(field);
        ADD_FAILURE() << "no document " << cislo;
        return 0;
    }
    double account(const std::string& kod) {
        dbf::Table k(t.dir.file("DBObalKonto.dbf").string());
        documents::applyFilter(k, documents::accountCodeFilter(5, kod));
        k.open();
        return k.asFloat("Vraceno");
    }

    DocumentTables t;
    PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
};

TEST_F(DocumentCommands, ListShowsEveryDocument) {
    const ToolRun run = runTool(t.dir, "list");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "CisloDokl\tTypDokladu\tZakaznik\tCelkem\tZaObaly\tZaplaceno\tZaokrNew\tUzavren\tZamcen\n"
                       "1001\t1\tHospoda s.r.o.\t1000.40\t0.00\t0.00\t-0.40\tno\tno\n"
                       "1002\t1\tHospoda s.r.o.\t500.00\t0.00\t480.00\t0.00\tno\tno\n");
}

TEST_F(DocumentCommands, ReturnStoresThroughTheRules) {
    ToolRun run = runTool(t.dir, "return 1001 PREP 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Vraceno=2\nZaObaly=20.00\nZaokrNew=-0.40\n");
    EXPECT_NEAR(account("PREP"), 2, 1e-9);

    run = runTool(t.dir, "return 1002 PREP 3"); // 480 + 30 > 500: the credit block reverts it, a failure
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "Vraceno=0\nZaObaly=0.00\nZaokrNew=0.00\n");
    EXPECT_NE(run.err.find("[Vrácení obalů] !!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!"), std::string::npos) << run.err;
    EXPECT_NEAR(account("PREP"), 2, 1e-9);

    EXPECT_EQ(runTool(t.dir, "return 1001 NONE 1").exitCode, 1);
    EXPECT_EQ(runTool(t.dir, "return 9999 PREP 1").exitCode, 1);
    EXPECT_EQ(runTool(t.dir, "return 1001 PREP").exitCode, 2);
}

TEST_F(DocumentCommands, PayAndTheClosingCheck) {
    ToolRun run = runTool(t.dir, "--no pay 1001 900");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Částka 900 Kč neodpovídá doplatku za doklad ve výši 1000 Kč."), std::string::npos);
    EXPECT_NEAR(docField(1001, "Zaplaceno"), 900, 1e-9); // stored before the question
    run = runTool(t.dir, "pay 1001 1000");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Navrh=1000\nZaplaceno=1000.00\n");
}

TEST_F(DocumentCommands, CloseAsksAndNewRefusesDuplicates) {
    EXPECT_EQ(runTool(t.dir, "--no close 1001").out, "Uzavren=no\n");
    ToolRun run = runTool(t.dir, "--yes close 1001");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Uzavren=yes\n");
    EXPECT_NE(run.err.find("Má se přesto doklad uzavřít?"), std::string::npos);

    run = runTool(t.dir, "new 999 --note 'Za fakturu' --amount 150 --number 4242");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Nahled tisku: 0 kopii\nCisloDokl=4242\nTypDokladu=999\nIDFirmy=0\n");
    run = runTool(t.dir, "new 999 --note 'Znovu' --amount 1 --number 4242");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Doklad se zadaným číslem již existuje."), std::string::npos);
    run = runTool(t.dir, "new 997 --note Vratky");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("CisloDokl=4567002\n"), std::string::npos) << run.out; // counter 1 after the first
    EXPECT_EQ(runTool(t.dir, "new 996 --note x").exitCode, 2);
}

// What the forms would not let the driver do, the tool refuses with a message and exit 1, storing nothing:
// returned packaging on a server document without address (the menu disables "Vrácené obaly"), a new document
// once the route sheet was sent (the main menu disables the three entries), and an amount that is no number
// ("Uvedená částka se nepovedla uložit.", which the tool used to follow with exit 0).
TEST_F(DocumentCommands, WhatTheFormsRefuseTheToolRefuses) {
    {
        dbf::Table d(t.dir.file("DBDoklad.dbf").string());
        d.open();
        d.append();
        d.setInteger("CisloDokl", 1003);
        d.setInteger("Rok", 2026);
        d.setInteger("TypDokladu", 500);
        d.setInteger("Sklad", 1);
        d.setInteger("IDAdresy", -1);
        d.setFloat("Celkem", 0);
        d.setInteger("Poradi", 3);
        d.post();
        d.close();
    }
    ToolRun run = runTool(t.dir, "return 1003 PREP 1");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("Doklad nemá přidělenou adresu, obaly k němu nelze vracet."), std::string::npos) << run.err;
    EXPECT_NEAR(docField(1003, "ZaObaly"), 0, 1e-9);

    run = runTool(t.dir, "pay 1001 12x");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("Uvedená částka se nepovedla uložit."), std::string::npos) << run.err;
    EXPECT_NEAR(docField(1001, "Zaplaceno"), 0, 1e-9);

    {
        dbf::Table r(t.dir.file("DBRozpiska.dbf").string());
        r.open();
        r.edit();
        r.setBoolean("Odeslano", true);
        r.post();
        r.close();
    }
    run = runTool(t.dir, "new 999 --note 'Za fakturu' --amount 150 --number 4242");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("Rozpiska byla odeslána, nové doklady nelze vytvářet."), std::string::npos) << run.err;
    dbf::Table d(t.dir.file("DBDoklad.dbf").string());
    d.open();
    EXPECT_EQ(d.recordCount(), 3);
}

} // namespace
} // namespace rozpisky::test

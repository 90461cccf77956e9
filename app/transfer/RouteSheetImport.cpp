// ZpracujRozpisku and the readers of the route-sheet elements.
#include "transfer/RouteSheetImport.h"

#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/TableSetSwap.h"
#include "store/config/XmlDocumentEnd.h"
#include "transfer/RouteSheetArchive.h"
#include "transfer/RouteSheetField.h"
#include "transfer/RouteSheetSplitter.h"
#include "transfer/TabulkyStore.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace rozpisky {

namespace {

// Element names compared without regard to ASCII letter case; upper is given in upper case.
bool jmenoJe(const char* name, const char* upper) {
    for (; *name && *upper; ++name, ++upper) {
        char c = *name;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != *upper)
            return false;
    }
    return *name == *upper;
}

bool jeElement(const pugi::xml_node& n) {
    return n.type() == pugi::node_element;
}

// The children of a list element whose every child is a record. Text that came first in the element is
// its value, not a node; it was a child all the same, so it comes first here as a null node (no name,
// attributes or children), which the readers treat as the text node it stands for.
std::vector<pugi::xml_node> deti(const pugi::xml_node& list) {
    std::vector<pugi::xml_node> nodes;
    if (list.type() == pugi::node_element && *list.value())
        nodes.emplace_back();
    for (const pugi::xml_node& n : list.children())
        nodes.push_back(n);
    return nodes;
}

// A field element: a child element carrying at least one attribute.
bool jePole(const pugi::xml_node& n) {
    return jeElement(n) && n.first_attribute();
}

int rokData(double dateTime) {
    return DecodeDateTime(dateTime).year;
}

// How the route sheet is parsed (see ZpracujRozpisku).
constexpr unsigned kVolbyCteni = pugi::parse_default | pugi::parse_fragment | pugi::parse_embed_pcdata;

std::string chybaXml(const std::string& popis, std::size_t bajt) {
    return "Rozpiska není platný XML dokument: " + popis + " (bajt " + std::to_string(bajt) + ")";
}

// A negated zero is stored as 0, not "-0.00".
double krat(double value, int sign) {
    const double r = value * sign;
    return r == 0 ? 0.0 : r;
}

// While alive, the tables write through without a durable flush after every post (the data module's
// after-post flushes included); at the end each open table is flushed once (when durable) and its hooks
// come back.
class BulkWrite {
public:
    explicit BulkWrite(RouteSheetStore& store, bool durable = true) : store_(store), durable_(durable) {
        for (const TableSchema& s : tableSchemas()) {
            dbf::Table& t = store_.table(s.id);
            t.setAutoFlush(false);
            afterPost_[static_cast<std::size_t>(s.id)] = std::move(t.afterPost);
            t.afterPost = nullptr;
        }
    }
    ~BulkWrite() {
        for (const TableSchema& s : tableSchemas()) {
            dbf::Table& t = store_.table(s.id);
            t.afterPost = std::move(afterPost_[static_cast<std::size_t>(s.id)]);
            t.setAutoFlush(true);
            try {
                if (durable_ && t.isOpen())
                    t.flush();
            } catch (...) { // the write itself already failed or succeeded; durability is best effort here
            }
        }
    }
    BulkWrite(const BulkWrite&) = delete;
    BulkWrite& operator=(const BulkWrite&) = delete;

private:
    RouteSheetStore& store_;
    bool durable_;
    std::array<dbf::Table::Event, kTableCount> afterPost_;
};

} // namespace

RouteSheetImport::RouteSheetImport(RouteSheetStore& store, RouteSheetView& view, Dialogs& dialogs, LogSink& log,
                                   RouteSheetImportOptions options)
    : store_(store), view_(view), dialogs_(dialogs), log_(log), options_(std::move(options)) {}

void RouteSheetImport::ZpracujRozpisku(std::string_view content) {
    ZpracujRozpisku(std::string(content));
}

void RouteSheetImport::ZpracujRozpisku(std::string&& content) {
    view_.setProgressMax(6);
    view_.showProgress(true);
    view_.setProgressPosition(1);

    // Parsed in place: the document's names and values point into the content, which lives until the
    // document is released. The parser turns CR LF and lone CR into LF, as reading line by line would.
    std::string text = std::move(content);
    // When the text allows it, the documents are parsed one at a time while they are read (so the parsed form
    // of the whole route sheet is never held), and the rest, the text without them, is parsed here as a whole.
    const std::optional<RouteSheetSplit> split = RouteSheetSplitter::split(text);
    std::string kostra;
    if (split) {
        kostra.reserve(text.size() - (split->contentEnd - split->contentBegin));
        kostra.append(text, 0, split->contentBegin).append(text, split->contentEnd);
    }
    std::string& parsedText = split ? kostra : text;
    // The position in the received text of a byte of the parsed one.
    const auto poloha = [&split](std::size_t offset) {
        return split && offset >= split->contentBegin ? offset + (split->contentEnd - split->contentBegin) : offset;
    };
    pugi::xml_document doc;
    // As a fragment, text outside the root element becomes a node, so that the check below sees it. Text that
    // comes first in an element is kept as the element's value instead of a node of its own (a third less
    // memory for the document); the readers below take it from there.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(parsedText.data(), parsedText.size(), kVolbyCteni);
    if (!parsed)
        throw std::runtime_error(chybaXml(parsed.description(), poloha(static_cast<std::size_t>(parsed.offset))));
    // One root element and no text beside it: anything after the root means the content is not one document.
    if (const std::optional<std::size_t> outside = XmlDocumentEnd::obsahMimoKoren(doc))
        throw std::runtime_error(chybaXml(
            !doc.document_element() ? "chybí kořenový element" : "obsah mimo kořenový element", poloha(*outside)));
    nahraditTabulky(doc, text, kostra, split ? &*split : nullptr);
}

void RouteSheetImport::nahraditTabulky(pugi::xml_document& doc, std::string& content, std::string& kostra,
                                       const RouteSheetSplit* split) {
    const std::filesystem::path programDir = store_.AdresarProgramu();
    view_.setProgressPosition(2);
    archiv_.clear();
    dokladu_ = 0;
    radku_ = 0;
    bool liveClosed = false;
    std::filesystem::path archiv;
    std::vector<std::pair<TableId, dbf::RecordBuffer>> zapsano; // the staged tables' records
    try {
        const std::filesystem::path staging = TableSetSwap::prepare(programDir);
        {
            // The staging tables are only appended to and walked in physical order (which is the order of
            // Poradi for the documents), so they get no indexes; the live tables get theirs when reopened.
            NullLog quietLog;
            SilentDialogs quietDialogs;
            TabulkyStore novy(staging, quietDialogs, quietLog);
            // Each staged file is written in large blocks and made durable once, by the swap. A new header
            // already holds 0 in the language-driver byte the program sets in every table it creates.
            for (const TableSchema& schema : tableSchemas()) {
                dbf::Table::create(novy.tabulky().cesta(schema.fileName), schema.fields, false);
                dbf::Table& tab = novy.table(schema.id);
                tab.open();
                tab.setBulkAppend(true);
            }
            novy.setVkladaniObalu(true);
            target_ = &novy;
            text_ = &content;
            split_ = split;
            {
                BulkWrite bulk(novy, false); // the swap makes every staged file durable once
                nactiObsah(doc.document_element());
                view_.setProgressPosition(6);
                text_ = nullptr;
                split_ = nullptr;
                doc.reset();
                std::string().swap(content);
                std::string().swap(kostra);
                view_.showProgress(false);
                PripravVraceneObaly();
                for (const TableSchema& schema : tableSchemas())
                    novy.table(schema.id).setBulkAppend(false);
            }
            target_ = nullptr;
            // The staged records go to the live tables after the swap, so that reopening does not read them back.
            for (const TableSchema& schema : tableSchemas())
                zapsano.emplace_back(schema.id, novy.table(schema.id).takeRecords());
        }
        if (options_.archive)
            archiv = RouteSheetArchive::cilArchivu(store_);
        for (const TableSchema& s : tableSchemas()) {
            liveClosed = true;
            store_.table(s.id).close();
        }
        TableSetSwap::commit(programDir, archiv);
        for (auto& [id, records] : zapsano)
            store_.table(id).expectRecords(std::move(records));
    } catch (...) {
        target_ = nullptr;
        text_ = nullptr;
        split_ = nullptr;
        // Before the swap was decided the staging folder goes and the previous tables stay; after it the
        // swap is finished, and the import counts as done.
        TableSetSwap::Recovery recovery = TableSetSwap::Recovery::Nothing;
        try {
            recovery = TableSetSwap::recover(programDir);
        } catch (...) {
        }
        if (liveClosed)
            otevritTabulky();
        if (recovery != TableSetSwap::Recovery::Finished)
            throw;
    }
    archiv_ = archiv;
    if (!archiv_.empty())
        log_.ZapisDoLogu("Predchozi tabulky ulozeny do " + archiv_.string());
    // The file check reads only each header and the file size; done while the tables are still closed, it
    // costs no second reading of the records.
    try {
        for (TableId id : {TableId::DBRozpiska, TableId::DBObalKonto, TableId::DBAdresy, TableId::DBDoklad,
                           TableId::DBDoklDPH, TableId::DBObaly, TableId::DBVraceneObaly, TableId::DBOperace})
            store_.KontrolaSouboru(id);
    } catch (...) {
        if (!store_.table(TableId::DBDoklad).isOpen())
            otevritTabulky();
        throw;
    }
    if (!store_.table(TableId::DBDoklad).isOpen())
        otevritTabulky();
}

void RouteSheetImport::otevritTabulky() {
    store_.VytvoritDbfSoubory(false);
    store_.VytvoritIndexy();
}

void RouteSheetImport::nactiObsah(const pugi::xml_node& root) {
    view_.setProgressPosition(3);
    NactiAdresy(root.child("Adresy"));
    view_.setProgressPosition(4);
    NactiRozpisky(root.child("Rozpisky"));
    view_.setProgressPosition(5);
    NactiObaly(root.child("VratneObaly"));
}

void RouteSheetImport::NactiAdresy(const pugi::xml_node& adresy) {
    for (const pugi::xml_node& adresa : adresy.children())
        NactiAdresu(adresa);
}

void RouteSheetImport::NactiAdresu(const pugi::xml_node& adresa) {
    if (!adresa)
        return;
    dbf::Table& tab = t(TableId::DBAdresy);
    tab.append();
    bool ulozeno = false;
    for (const pugi::xml_node& n : adresa.children()) {
        if (jeElement(n) && !n.first_attribute() && jmenoJe(n.name(), "OBALOVEKONTO")) {
            NactiObalKonto(n);
        } else if (jePole(n)) {
            RouteSheetField::NastavPole(tab, n.name(), n, options_.format);
            ulozeno = true;
        }
    }
    if (ulozeno)
        tab.post();
    else
        tab.cancel();
}

void RouteSheetImport::NactiObalKonto(const pugi::xml_node& konto) {
    dbf::Table& tab = t(TableId::DBObalKonto);
    dbf::Table& adresy = t(TableId::DBAdresy);
    std::int64_t i = 0;
    for (const pugi::xml_node& radek : deti(konto)) {
        tab.append();
        bool ulozeno = false;
        for (const pugi::xml_node& n : radek.children())
            if (jePole(n)) {
                RouteSheetField::NastavPole(tab, n.name(), n, options_.format);
                ulozeno = true;
            }
        if (ulozeno) {
            tab.setInteger("AdresaID", adresy.asInteger("ID"));
            tab.setInteger("Poradi", i);
            if (tab.asString("MJ").empty())
                tab.setString("MJ", "ks");
            tab.post();
        } else {
            tab.cancel();
        }
        ++i;
    }
}

void RouteSheetImport::NactiRozpisky(const pugi::xml_node& rozpisky) {
    const pugi::xml_node rozpiska = rozpisky.child("Rozpiska");
    if (!rozpiska)
        return;
    NactiHlavicku(rozpiska.child("HlavickaRozpisky"));
    if (split_)
        NactiDokladyPoJednom();
    else
        NactiDoklady(rozpiska.child("DokladyRozpisky"));
}

void RouteSheetImport::NactiDokladyPoJednom() {
    pugi::xml_document doklad;
    for (const RouteSheetSplit::Range& r : split_->documents) {
        // Each document is parsed in place like the whole text would be; the previous one's nodes are released.
        const pugi::xml_parse_result parsed =
            doklad.load_buffer_inplace(text_->data() + r.begin, r.end - r.begin, kVolbyCteni, pugi::encoding_utf8);
        if (!parsed)
            throw std::runtime_error(chybaXml(parsed.description(), r.begin + static_cast<std::size_t>(parsed.offset)));
        NactiDoklad(doklad.first_child());
    }
}

void RouteSheetImport::NactiHlavicku(const pugi::xml_node& hlavicka) {
    if (!hlavicka)
        return;
    dbf::Table& tab = t(TableId::DBRozpiska);
    tab.append();
    bool ulozeno = false;
    for (const pugi::xml_node& n : hlavicka.children())
        if (jePole(n)) {
            RouteSheetField::NastavPole(tab, n.name(), n, options_.format);
            ulozeno = true;
        }
    if (ulozeno)
        tab.post();
    else
        tab.cancel();
}

void RouteSheetImport::NactiDoklady(const pugi::xml_node& doklady) {
    for (const pugi::xml_node& doklad : doklady.children())
        NactiDoklad(doklad);
}

void RouteSheetImport::NactiDoklad(const pugi::xml_node& doklad) {
    dbf::Table& tab = t(TableId::DBDoklad);
    const std::int64_t p = dokladu_;
    int sign = 1;
    bool zaokrouhleni = false; // ZAOKROLD was read
    tab.append();
    bool ulozeno = false;
    for (const pugi::xml_node& n : doklad.children()) {
        if (!jePole(n))
            continue;
        ulozeno = true;
        const char* name = n.name();
        if (jmenoJe(name, "TABDPH")) {
            NactiDPH(n, sign);
        } else if (jmenoJe(name, "SEZNAMOPERACI")) {
            NactiOperace(n, p);
        } else {
            RouteSheetField::NastavPole(tab, name, n, options_.format);
            if (jmenoJe(name, "ZAOKROLD"))
                zaokrouhleni = true;
            else if (jmenoJe(name, "JEDOBROPIS") && tab.asBoolean("JeDobropis"))
                sign = -1;
        }
    }
    if (!ulozeno) {
        tab.cancel();
        return;
    }
    tab.setInteger("Rok", rokData(tab.asDateTime("DatOdeslan")));
    tab.setInteger("Poradi", p);
    // The amount due (Celkem - ZaObaly + ZaokrNew) is the server's whole-crown total whatever the sign:
    // a credit note's rounding takes the sign like its total. What was paid before the route counts as
    // paid (Zaplaceno = ZaplSklad + the cash taken on the device, none yet), so an untouched document
    // reports nothing paid on the device.
    tab.setFloat("Celkem", krat(tab.asFloat("Celkem") - tab.asFloat("ZaokrOld"), sign));
    if (zaokrouhleni)
        tab.setFloat("ZaokrNew", krat(tab.asFloat("ZaokrOld"), sign));
    tab.setFloat("ZaplSklad", krat(tab.asFloat("Zaplaceno"), sign));
    tab.setFloat("Zaplaceno", tab.asFloat("ZaplSklad"));
    tab.setFloat("Sleva", krat(tab.asFloat("Sleva"), sign));
    tab.setFloat("Bonus", krat(tab.asFloat("Bonus"), sign));
    tab.post();
    ++dokladu_;
}

void RouteSheetImport::NactiDPH(const pugi::xml_node& tabDph, int sign) {
    dbf::Table& tab = t(TableId::DBDoklDPH);
    dbf::Table& doklad = t(TableId::DBDoklad);
    bool done = false;
    for (const pugi::xml_node& radek : deti(tabDph)) {
        tab.append();
        tab.setInteger("Rok", rokData(doklad.asDateTime("DatOdeslan")));
        for (const char* key : {"CisloDokl", "Prijem", "Sklad", "TypDokladu"})
            tab.setInteger(key, doklad.asInteger(key));
        if (const pugi::xml_attribute a = radek.first_attribute())
            tab.setInteger("Poradi", parseInteger(a.value()).value_or(0));
        for (const pugi::xml_node& n : radek.children())
            if (jeElement(n))
                RouteSheetField::NastavPole(tab, n.name(), n, options_.format);
        // A credit note's base and tax are negated once; the first zero-rate row of a document with a
        // rounding also gives that rounding back out of its base before the sign applies.
        const double zaokrOld = doklad.asFloat("ZaokrOld");
        const bool radekZaokrouhleni =
            !done && std::fabs(zaokrOld) > 0.009 && std::fabs(tab.asFloat("Procento")) < 0.01;
        if (radekZaokrouhleni) {
            done = true;
            tab.setFloat("Zaklad", krat(tab.asFloat("Zaklad") - zaokrOld, sign));
        } else if (sign != 1) {
            tab.setFloat("Zaklad", krat(tab.asFloat("Zaklad"), sign));
        }
        if (sign != 1)
            tab.setFloat("Dan", krat(tab.asFloat("Dan"), sign));
        tab.post();
    }
}

void RouteSheetImport::NactiOperace(const pugi::xml_node& seznam, std::int64_t poradiDokladu) {
    dbf::Table& tab = t(TableId::DBOperace);
    std::int64_t i = 0;
    for (const pugi::xml_node& radek : deti(seznam)) {
        tab.append();
        tab.setInteger("GUID", radku_ + 1);
        tab.setInteger("GUIDDOKLAD", poradiDokladu);
        tab.setInteger("Poradi", i);
        for (const pugi::xml_node& n : radek.children()) {
            if (!jeElement(n))
                continue;
            const char* name = n.name();
            if (jmenoJe(name, "PROCENTODPH"))
                name = "ProcDPH";
            else if (jmenoJe(name, "KODPREPRAVKA"))
                name = "KodPreprav";
            RouteSheetField::NastavPole(tab, name, n, options_.format);
        }
        tab.post();
        ++radku_;
        ++i;
    }
}

void RouteSheetImport::NactiObaly(const pugi::xml_node& obaly) {
    dbf::Table& tab = t(TableId::DBObaly);
    for (const pugi::xml_node& typ : obaly.children()) {
        tab.append();
        bool ulozeno = false;
        for (const pugi::xml_node& n : typ.children())
            if (jePole(n)) {
                RouteSheetField::NastavPole(tab, n.name(), n, options_.format);
                ulozeno = true;
            }
        if (ulozeno) {
            if (tab.asString("MJ").empty())
                tab.setString("MJ", "ks");
            tab.post();
        } else {
            tab.cancel();
        }
    }
}

} // namespace rozpisky

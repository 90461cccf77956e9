// The document menu without its pixels: the lock, the menu state, the navigation and the print-and-close flow.
#pragma once

#include "documents/DocumentContext.h"

#include <functional>
#include <string>

namespace rozpisky::documents {

// A document is locked when Uzavren is true, or when PoOdeslaniUzavrit is on and the route sheet's Odeslano
// is true (the first DBRozpiska record; an empty or closed route-sheet table counts as not sent).
bool JeDokladUzamcen(const DocumentContext& c);
bool rozpiskaOdeslana(const DocumentContext& c);

// The enable rules of the document actions, for the forms and the tool alike (DBDoklad's current record):
// "Vrácené obaly" needs an address (IDADRESY >= 0) or type 997; "Příjem hotovosti" is refused on a closed
// document already paid (|Zaplaceno| >= 0.01), after the upload when PoOdeslaniUzavrit is on, and on type 997;
// the main menu's new documents (997, 998, 999) are refused once the route sheet was sent.
bool LzeVracetObaly(const DocumentContext& c);
bool LzePrijmoutHotovost(const DocumentContext& c);
bool LzeVytvoritNovyDoklad(const DocumentContext& c);

// What the tool says where a form would have the action disabled or its grid read-only.
inline constexpr const char* kObalyBezAdresy = "Doklad nemá přidělenou adresu, obaly k němu nelze vracet.";
inline constexpr const char* kDokladUzamcen = "Doklad je uzavřen nebo byla rozpiska odeslána, nelze jej upravovat.";
inline constexpr const char* kHotovostNelze = "K tomuto dokladu nelze přijmout hotovost.";
inline constexpr const char* kNovyDokladPoOdeslani = "Rozpiska byla odeslána, nové doklady nelze vytvářet.";

// What the menu form shows; every text is the system's own.
struct DocumentMenuState {
    static constexpr const char* kCaption = "Menu dokladu";
    static constexpr const char* kNoAddress = "Adresa není přidělena.";

    long long CisloDokl = 0;  // "Číslo dokladu:"
    double Celkem = 0;        // "Celkem za dokl:"
    double ZaObaly = 0;       // "Za obaly:"
    double Zaplaceno = 0;     // "Již zaplaceno:"
    std::string OdberneMisto; // "Odb.místo:"
    std::string Uhrada;       // "Úhr.:"

    bool detailEnabled = true;           // "Detail dokladu"
    bool vraceneObalyEnabled = false;    // "Vrácené obaly"
    bool prijemHotovostiEnabled = false; // "Příjem hotovosti"
    bool obaloveKontoEnabled = false;    // "Obalové konto zákazníka"
    bool tiskEnabled = true;             // "Tisk dokladu"
    bool zpetEnabled = true;             // "Zpět"
};

// What the detail form shows ("Detail dokladu").
struct DocumentDetail {
    long long CisloDokl = 0;
    // A document with an address: the address record's KJMENO, KJMENO2, KULICE, KPSC, KMESTO joined with ", "
    // (empty while the address table is closed). A document without address (IDADRESY < 0) never shows a
    // customer's address, telephone or dealer: its own OdberMisto for types 990 and above, else empty.
    std::string OdberneMisto;
    std::string FakturacniAdresa; // document's JMENO, JMENO2, ULICE, PSC, MESTO joined with ", "
    std::string Telefon;          // address record's TELEFON
    double Celkem = 0;
    double ZaObaly = 0;
    double Zaplaceno = 0;
    std::string ZbyvaZaplatit; // rounded to whole crowns, general format, + " Kč"
    long long PoradiNaTr = 0;
    std::string DealerJm;
};

// The preview's part of "Tisk dokladu": the implementation clears the preview's lines, sets what the request
// says, fills the lines with the document print of the current DBDoklad record and shows the preview. It runs
// while DBDoklDPH holds the document's filter and DBVraceneObaly the print order.
struct PreviewRequest {
    bool recordPrintMoment = false; // record DatTisku when it actually prints (only for a never-printed document)
    std::string question;           // the confirmation question asked before the print closes the document
    int copies = 0;                 // PocetKopiiDokladu
};
using ShowPreview = std::function<void(const PreviewRequest&)>;

inline constexpr const char* kPrintClosesQuestion =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\nPokračovat v tisku?";

// The core of the document menu (TMenuDokladForm) and its detail. Works on DBDoklad's current record.
class DocumentMenu {
public:
    explicit DocumentMenu(DocumentContext& context) : c_(context) {}

    // ObnovStavDokladu: opens or closes the address table and recomputes the whole state (also on show and on
    // activation). The caller has filtered DBAdresy to the document's address.
    const DocumentMenuState& ObnovStavDokladu();
    const DocumentMenuState& state() const { return state_; }

    // Navigator / keys 37, 39: moves DBDoklad, puts the address filter on the new document, refreshes.
    // Returns false when there was no previous/next record (the position stays).
    bool previous();
    bool next();
    // Sets DBAdresy's filter to the document's address (switched off first; on only for IDADRESY >= 0).
    void filterAddress();

    // "Detail dokladu": filters the address, computes the detail's texts.
    DocumentDetail detail();
    // Closing the detail: DBAdresy's filter off and cleared.
    void closeDetail();

    // "Obalové konto zákazníka": DBObalKonto filtered to the customer (only when IDADRESY >= 0).
    void openAccount();
    // Closing the account form: DBObalKonto's filter off and cleared.
    void closeAccount();

    // "Tisk dokladu": the print-and-close flow. The preview is shown through showPreview when there is
    // something to print; otherwise an open document may be closed after the question.
    void TiskDokladu(const ShowPreview& showPreview);

    // "Zpět" and every close of the form: DBAdresy open, its filter cleared and off.
    void close();

private:
    bool move(bool forward);

    DocumentContext& c_;
    DocumentMenuState state_;
};

} // namespace rozpisky::documents

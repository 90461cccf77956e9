// The print preview's lines of the current document, as "Tisk dokladu" of the document menu fills them.
#pragma once

#include "documents/DocumentPrintouts.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "store/Tabulky.h"
#include "store/config/Konfigurace.h"

namespace rozpisky::documents {

// Fills `lines` (cleared first) for the current DBDoklad record: opens DBDoklDPH when it is closed (a template
// print closes it at its end) and restricts it to the document, orders DBVraceneObaly by the configured
// packaging order (IDFirmyPoradi or Poradi), then PripravTiskDokladu with the template print
// TiskDokladuPodleSablony whose packaging-and-VAT section is TiskniObalyADph (its log lines go to `log`).
// `fs` are the data module's regional settings: the fixed-layout printouts and the template's expressions
// (decimal separator, STRDATE's short date, STRTIME's long time) format with them. The filter of DBDoklDPH
// is removed again, also on error. Changes stored data as the printouts do (ZaObaly, zero VAT rows for
// packaging rates), all or nothing (a table transaction over DBDoklad and DBDoklDPH). Errors of the printouts are
// passed on, with those changes taken back.
void PrintCurrentDocument(PrintLines& lines, Tabulky& tabulky, const Konfigurace& konfigurace, const FormatSettings& fs,
                          LogSink& log);

} // namespace rozpisky::documents

// The packaging-and-VAT section as the template document print calls it, played through the documents' section.
#include "documents/PackagingSectionAdapter.h"

#include "documents/PackagingSection.h"
#include "printing/TRozpVyhodnocovac.h"
#include "printing/TSestava.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace rozpisky::documents {

namespace {

// The report and evaluator of one template print as the section's target. Variable names are compared
// upper-cased, as the evaluator compares them; a name the section does not use reads 0 and cannot be set.
class ReportTarget : public PackagingSectionTarget {
public:
    ReportTarget(TSestava& sestava, TRozpVyhodnocovac& vyhodnocovac) : sestava_(sestava), v_(vyhodnocovac) {}

    void TiskniMakro(int n) override { sestava_.TiskniMakro(n); }
    void TiskniMakroZnak(char c) override { sestava_.TiskniMakroZnak(c); }

    double promenna(const std::string& name) override {
        const std::string key = upper(name);
        if (key == "_TISKOPE")
            return v_.TiskOpe;
        double* value = number(key);
        return value ? *value : 0;
    }

    void nastavPromennou(const std::string& name, double value) override {
        const std::string key = upper(name);
        if (key == "_TISKOPE") {
            v_.TiskOpe = static_cast<int>(std::lround(value));
            return;
        }
        double* target = number(key);
        if (!target)
            throw std::invalid_argument("packaging section: unknown print variable " + name);
        *target = value;
    }

private:
    static std::string upper(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    }

    double* number(const std::string& key) {
        if (key == "DO_PROCENTO")
            return &v_.DoProcento;
        if (key == "DO_SDPH")
            return &v_.DoSDph;
        if (key == "DO_DPH")
            return &v_.DoDph;
        if (key == "_ZAOKR")
            return &v_.Zaokr;
        return nullptr;
    }

    TSestava& sestava_;
    TRozpVyhodnocovac& v_;
};

} // namespace

void PackagingSectionAdapter::TiskniObalyADph(TSestava& sestava, TRozpVyhodnocovac& vyhodnocovac) {
    ReportTarget target(sestava, vyhodnocovac);
    documents::TiskniObalyADph(target, tables_, log_);
}

} // namespace rozpisky::documents

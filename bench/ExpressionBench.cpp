// Benchmark of the expression evaluator on the busiest line of the built-in document template: the price
// line of a document item, compiled and evaluated against a fixed set of item values.
#include "printing/TVyhodnocovac.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rozpisky::TVyhodnocovac;

// Item values as the data-bound evaluator would supply them (names upper-cased, as the compiler asks).
class ItemEvaluator : public TVyhodnocovac {
public:
    ItemEvaluator() {
        add("OPE.POCETMJ", 24.0);
        add("OPE.CENAMJ", 18.5);
        add("OPE.PROCDPH", 21.0);
        add("OPE.DPH", 93.24);
        add("LINEWIDTH", 40.0);
        add("OPE.MJ", "ks");
        add("OPE.KOD", "PIVO12");
        add("OPE.NAZEV", "Pivo světlý ležák 12° 0,5 l");
    }

    int32_t NajdiPromennou(const std::string& name) override {
        auto it = handles_.find(name);
        return it == handles_.end() ? 0 : it->second;
    }

    bool DejPromennou(int32_t handle, int& kind) override {
        if (handle < 1 || handle > static_cast<int32_t>(values_.size()))
            return false;
        const Item& item = values_[static_cast<size_t>(handle - 1)];
        kind = item.isText ? 2 : 0;
        if (item.isText)
            NastavVysledekText(item.text);
        else
            NastavVysledekCislo(item.number);
        return true;
    }

private:
    struct Item {
        bool isText;
        double number;
        std::string text;
    };
    void add(const std::string& name, double v) { push(name, Item{false, v, {}}); }
    void add(const std::string& name, const char* t) { push(name, Item{true, 0.0, t}); }
    void push(const std::string& name, Item item) {
        values_.push_back(std::move(item));
        handles_[name] = static_cast<int32_t>(values_.size());
    }
    std::vector<Item> values_;
    std::map<std::string, int32_t> handles_;
};

// The condition and the field of the template's item price line.
const char* const kCondition = "pos(\"ZAOKROUHLENÍ\",OPE.Kod)=0";
const char* const kPriceLine =
    "SetRight(Trim(StrNum(OPE.PocetMJ,8))+\" \"+using(OPE.MJ,3)+StrTh(Str(OPE.CenaMJ,8,2))+"
    "StrNum(OPE.ProcDPH,5)+\"% \"+StrTh(Str(OPE.PocetMJ*OPE.CenaMJ+OPE.DPH,11,2)),LineWidth)";

void evaluate(ItemEvaluator& e, const char* expression, benchmark::State& state) {
    if (e.Preloz(expression) != 0)
        throw std::runtime_error("the expression does not compile");
    uint8_t error = 0;
    int kind = 2;
    e.Vyhodnot(error, kind);
    if (error != 0)
        state.SkipWithError("evaluation failed");
    benchmark::DoNotOptimize(e.VysledekText());
}

// Compile and evaluate both expressions, as a template print does for every item line.
void BM_TemplatePriceLineCompileAndEvaluate(benchmark::State& state) {
    ItemEvaluator e;
    for (auto _ : state) {
        evaluate(e, kCondition, state);
        evaluate(e, kPriceLine, state);
    }
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplatePriceLineCompileAndEvaluate);

// Evaluate an already compiled price line again.
void BM_TemplatePriceLineEvaluateOnly(benchmark::State& state) {
    ItemEvaluator e;
    if (e.Preloz(kPriceLine) != 0)
        throw std::runtime_error("the expression does not compile");
    for (auto _ : state) {
        uint8_t error = 0;
        int kind = 2;
        e.Vyhodnot(error, kind);
        benchmark::DoNotOptimize(e.VysledekText());
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplatePriceLineEvaluateOnly);

} // namespace

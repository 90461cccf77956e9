// Fuzz target: compiles arbitrary bytes as a dBase expression against a fixed table schema and evaluates it.
#include "store/dbf/Expression.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using rozpisky::dbf::FieldSource;
using rozpisky::dbf::FieldType;
using rozpisky::dbf::Value;

// One record with a field of every kind expressions read, plus a memo field they must refuse.
class FuzzRecord : public FieldSource {
public:
    int fieldIndex(std::string_view name) const override {
        for (int i = 0; i < count; ++i) {
            const std::string_view field = fields[i].name;
            if (field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
                return i;
        }
        return -1;
    }
    FieldType fieldType(int i) const override { return fields[check(i)].type; }
    int fieldWidth(int i) const override { return fields[check(i)].width; }
    int fieldDecimals(int i) const override { return fields[check(i)].decimals; }
    Value fieldValue(int i) const override {
        switch (check(i)) {
        case 0:
            return Value::ofNumber(17);
        case 1:
            return Value::ofNumber(-1234567.25);
        case 2:
            return Value::ofText("Přepravka X");
        case 3:
            return Value::ofLogical(true);
        case 4:
            return Value::ofDate(42064);
        default:
            return Value::ofText("memo");
        }
    }

private:
    struct Field {
        const char* name;
        FieldType type;
        int width;
        int decimals;
    };
    static constexpr int count = 6;
    static constexpr Field fields[count] = {
        {"Poradi", FieldType::Numeric, 6, 0}, {"Cena", FieldType::Numeric, 12, 2},
        {"Kod", FieldType::Character, 32, 0}, {"Uzavren", FieldType::Logical, 1, 0},
        {"Datum", FieldType::Date, 8, 0},     {"Poznamka", FieldType::Memo, 10, 0},
    };
    // An index the compiler passes back must be one that fieldIndex gave out.
    static int check(int i) {
        if (i < 0 || i >= count)
            std::abort();
        return i;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzRecord record;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto expression = rozpisky::dbf::Expression::compile(text, record);
        const Value value = expression.evaluate(record);
        if (value.kind != expression.resultKind())
            std::abort(); // the compiler's kind checking promised this kind
        if (rozpisky::dbf::compareKeys(value, value) != 0)
            std::abort(); // a key must equal itself
        if (value.kind == Value::Kind::Logical && expression.test(record) != value.logical)
            std::abort();
    } catch (const rozpisky::dbf::ExpressionError&) {
    }
    return 0;
}

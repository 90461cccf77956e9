// One named variable of the expression language: a number or a text under an upper-cased name.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky {

class TVariable {
public:
    // The name is stored upper-cased (Unicode), so lookups ignore letter case.
    explicit TVariable(std::string_view name);

    const std::string& Jmeno() const { return jmeno_; }
    int Druh() const { return druh_; } // 0 number, 2 text
    const std::string& Text() const { return text_; }
    double Cislo() const { return cislo_; }

    // Kind 0; the text becomes the shortest text that reads back as the same number ("1.5", "5", "1e+20").
    void NastavCislo(double value);
    // Kind 2; the number becomes 0.
    void NastavText(std::string value);

private:
    std::string jmeno_;
    int druh_ = 0;
    std::string text_ = "0";
    double cislo_ = 0.0;
};

} // namespace rozpisky

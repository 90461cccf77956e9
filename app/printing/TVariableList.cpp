// The variable list of the expression language.
#include "TVariableList.h"

#include "ExpressionUtf8.h"

namespace rozpisky {

// Linear search on the upper-cased name; the first match is returned, and nullptr when none
// matches.
TVariable* TVariableList::Najdi(std::string_view name) const {
    const std::string upper = expr::ToUpper(name);
    for (const auto& v : variables_)
        if (v->Jmeno() == upper)
            return v.get();
    return nullptr;
}

TVariable& TVariableList::najdiNeboPridej(std::string_view name) {
    if (TVariable* v = Najdi(name))
        return *v;
    // Each variable is held by unique_ptr, so references returned earlier stay valid when the
    // vector grows.
    variables_.push_back(std::make_unique<TVariable>(name));
    return *variables_.back();
}

TVariable& TVariableList::NastavCislo(std::string_view name, double value) {
    // The variable is found or created and then set, so a text variable becomes a number, and the
    // reference is returned.
    TVariable& v = najdiNeboPridej(name);
    v.NastavCislo(value);
    return v;
}

TVariable& TVariableList::NastavText(std::string_view name, std::string value) {
    TVariable& v = najdiNeboPridej(name);
    v.NastavText(std::move(value));
    return v;
}

} // namespace rozpisky

// Field access of the open table: values by name, the setters that fill the edit buffer.
#include "Table.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/RecordCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rozpisky::dbf {

namespace {

// Strips spaces and NUL bytes from both ends, so a field padded with either trims alike, and a
// field holding only padding becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// The number a text holds ("12.5", " -3 "); nullopt when it holds none.
std::optional<double> parseNumber(std::string_view text) {
    // Skips a leading '+' because std::from_chars does not accept one. The whole trimmed text must
    // be consumed and the result finite, so " -3 " gives -3, while "12abc", an empty or blank
    // text, "inf" and "nan" give nullopt.
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// True only when the first non-blank character is T, t, Y or y. So "Yes" and "true" count as true,
// and "1", "F" and a blank text count as false.
bool truthy(std::string_view text) {
    text = trimmed(text);
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

} // namespace

// ---- schema and values ---------------------------------------------------------------------------------------

int Table::fieldIndex(std::string_view name) const {
    // A negative result means no such field; requireField turns it into a DbfError.
    return header_.fieldIndex(name);
}

FieldType Table::fieldType(int index) const {
    // at() throws std::out_of_range for an index outside the field list, here and in the two
    // getters below.
    return header_.fields.at(static_cast<std::size_t>(index)).type;
}

int Table::fieldWidth(int index) const {
    return header_.fields.at(static_cast<std::size_t>(index)).width;
}

int Table::fieldDecimals(int index) const {
    return header_.fields.at(static_cast<std::size_t>(index)).decimals;
}

const char* Table::recordBytes(std::uint32_t record) const {
    // Records lie back to back in records_, each recordLength bytes. Record 3 with a length of 50
    // starts at byte 150. The number is not checked against the count.
    return records_.data() + static_cast<std::size_t>(record) * header_.recordLength;
}

const char* Table::currentBytes() const {
    // While editing or inserting, reads see the unposted buffer. Otherwise they see the stored
    // current record, or blank_ when there is none, so a read never needs a null check. A closed
    // table throws.
    requireOpen();
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.data();
    return current_ >= 0 ? recordBytes(static_cast<std::uint32_t>(current_)) : blank_.data();
}

int Table::requireField(std::string_view name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbfError(path_, "no field \"" + std::string(name) + "\"");
    return i;
}

std::string Table::memoText(const char* record, int index) const {
    // Pending memo texts apply only when reading the edit buffer itself. Any other record, or a
    // memo field not set in this edit, reads the block number stored in the record and fetches
    // that block from the .dbt file.
    if (record == buffer_.data() && (state_ == State::Edit || state_ == State::Insert)) {
        auto edited = memoEdits_.find(index);
        if (edited != memoEdits_.end())
            return edited->second;
    }
    const std::uint32_t block = codec::getMemoBlock(record + header_.offsets[static_cast<std::size_t>(index)]);
    return memo_.read(block);
}

Value Table::valueOf(const char* record, int index) const {
    const FieldDef& f = header_.fields.at(static_cast<std::size_t>(index));
    const char* at = record + header_.offsets[static_cast<std::size_t>(index)];
    switch (f.type) {
    case FieldType::Character:
        return Value::ofText(codec::getText(at, f.width));
    case FieldType::Numeric:
        return Value::ofNumber(codec::getNumber(at, f.width));
    case FieldType::Logical:
        return Value::ofLogical(codec::getLogical(at));
    case FieldType::Date:
        return Value::ofDate(codec::getDate(at));
    case FieldType::Memo:
        return Value::ofText(memoText(record, index));
    }
    // Reached only for a type value outside the five cases; it yields a default Value.
    return {};
}

Value Table::fieldValue(int index) const {
    return valueOf(currentBytes(), index);
}

// N and D are taken from the raw bytes rather than decoded. A number therefore keeps its stored
// digits and decimals, "  12.50" becomes "12.50", and a blank date becomes "".
std::string Table::asString(std::string_view name) const {
    const int i = requireField(name);
    const char* record = currentBytes();
    const FieldDef& f = header_.fields[static_cast<std::size_t>(i)];
    const char* at = record + header_.offsets[static_cast<std::size_t>(i)];
    switch (f.type) {
    case FieldType::Character:
        return codec::getText(at, f.width);
    case FieldType::Numeric:
    case FieldType::Date:
        return std::string(trimmed(std::string_view(at, static_cast<std::size_t>(f.width))));
    case FieldType::Logical:
        return codec::getLogical(at) ? "T" : "F";
    case FieldType::Memo:
        return memoText(record, i);
    }
    return {};
}

double Table::asFloat(std::string_view name) const {
    const int i = requireField(name);
    const Value v = fieldValue(i);
    switch (v.kind) {
    // C and M text goes through parseNumber; text that is not a number reads as 0.
    case Value::Kind::Text:
        return parseNumber(v.text).value_or(0);
    case Value::Kind::Logical:
        return v.logical ? 1 : 0;
    default:
        // Number and Date values both carry their number here, a date as its day number.
        return v.number;
    }
}

long long Table::asInteger(std::string_view name) const {
    // llround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    return std::llround(asFloat(name));
}

double Table::asDateTime(std::string_view name) const {
    const int i = requireField(name);
    const FieldType t = header_.fields[static_cast<std::size_t>(i)].type;
    // The type is checked before reading, so a C or L field throws instead of giving 0.
    if (t != FieldType::Date && t != FieldType::Numeric)
        throw DbfError(path_, "field \"" + std::string(name) + "\" holds no date");
    return fieldValue(i).number;
}

bool Table::asBoolean(std::string_view name) const {
    const int i = requireField(name);
    const Value v = fieldValue(i);
    switch (v.kind) {
    case Value::Kind::Logical:
        return v.logical;
    case Value::Kind::Text:
        return truthy(v.text);
    // Numeric and Date fields are true when nonzero, so an empty date (0) is false.
    default:
        return v.number != 0;
    }
}

// ---- setters -------------------------------------------------------------------------------------------------

char* Table::editableField(int index) {
    // Every setter passes through here before touching the buffer. The state check comes first,
    // and the pointer returned is into buffer_ at the field's offset.
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbfError(path_, "field \"" + header_.fields[static_cast<std::size_t>(index)].name +
                                  "\" can be set only while editing or inserting");
    return buffer_.data() + header_.offsets[static_cast<std::size_t>(index)];
}

void Table::putNumberChecked(int index, double value) {
    const FieldDef& f = header_.fields[static_cast<std::size_t>(index)];
    char* at = editableField(index);
    if (!codec::putNumber(at, f.width, f.decimals, value))
        throw DbfError(path_, "the value " + std::to_string(value) + " does not fit the field \"" + f.name + "\" (N " +
                                  std::to_string(f.width) + "," + std::to_string(f.decimals) + ")");
}

void Table::setString(std::string_view name, std::string_view text) {
    const int i = requireField(name);
    const FieldDef& f = header_.fields[static_cast<std::size_t>(i)];
    // editableField runs before the switch, so every type, memo included, gets the Edit/Insert
    // check before any parsing.
    char* at = editableField(i);
    switch (f.type) {
    case FieldType::Character:
        codec::putText(at, f.width, text);
        return;
    case FieldType::Numeric: {
        // A blank text empties the N field to spaces rather than storing zero.
        if (trimmed(text).empty()) {
            std::fill(at, at + f.width, ' ');
            return;
        }
        auto v = parseNumber(text);
        if (!v)
            throw DbfError(path_, "\"" + std::string(text) + "\" is not a number for the field \"" + f.name + "\"");
        putNumberChecked(i, *v);
        return;
    }
    case FieldType::Logical:
        codec::putLogical(at, truthy(text));
        return;
    case FieldType::Date: {
        const std::string_view t = trimmed(text);
        // Only an 8-character text is copied into the probe. Any other non-blank length leaves the
        // probe blank, getDate returns 0 and the text is refused; a 10-character text throws. A
        // blank text writes 8 spaces, the empty date.
        char probe[8];
        std::fill(probe, probe + 8, ' ');
        if (t.size() == 8)
            std::copy(t.begin(), t.end(), probe);
        if (!t.empty() && codec::getDate(probe) == 0)
            throw DbfError(path_,
                           "\"" + std::string(text) + "\" is not a date yyyymmdd for the field \"" + f.name + "\"");
        std::copy(probe, probe + 8, at);
        return;
    }
    case FieldType::Memo:
        // The text is held by field index outside the record bytes; the record's block number
        // stays as it was.
        memoEdits_[i] = std::string(text);
        return;
    }
}

void Table::setFloat(std::string_view name, double value) {
    const int i = requireField(name);
    const FieldDef& f = header_.fields[static_cast<std::size_t>(i)];
    switch (f.type) {
    case FieldType::Numeric:
        putNumberChecked(i, value);
        return;
    case FieldType::Date:
        codec::putDate(editableField(i), value);
        return;
    case FieldType::Logical:
        codec::putLogical(editableField(i), value != 0);
        return;
    // Character and Memo fields get the number as text: whole values with no decimals, others with
    // 6, within a 64-character width. The fits flag is not consulted.
    default: {
        bool fits = false;
        setString(name, codec::formatNumber(value, 64, value == std::floor(value) ? 0 : 6, fits));
        return;
    }
    }
}

void Table::setInteger(std::string_view name, long long value) {
    // Goes through double, so integers beyond 2^53 in magnitude can lose their low digits.
    setFloat(name, static_cast<double>(value));
}

void Table::setDateTime(std::string_view name, double dateTime) {
    const int i = requireField(name);
    const FieldType t = header_.fields[static_cast<std::size_t>(i)].type;
    // The type check comes before setFloat, which would otherwise write a C or M field as text.
    if (t != FieldType::Date && t != FieldType::Numeric)
        throw DbfError(path_, "field \"" + std::string(name) + "\" holds no date");
    setFloat(name, dateTime);
}

// Logical stores T/F directly and Numeric stores 1 or 0. Any other type receives "T" or "F" as
// text through setString, where a Date field refuses it as not a date.
void Table::setBoolean(std::string_view name, bool value) {
    const int i = requireField(name);
    const FieldType t = header_.fields[static_cast<std::size_t>(i)].type;
    if (t == FieldType::Logical)
        codec::putLogical(editableField(i), value);
    else if (t == FieldType::Numeric)
        putNumberChecked(i, value ? 1 : 0);
    else
        setString(name, value ? "T" : "F");
}

} // namespace rozpisky::dbf

// The calculator's key facts and the key panel layout the window is built from.
#include "calculator/CalcKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

using rozpisky::CalcKeyKind;
using rozpisky::CalcKeyPlace;
using rozpisky::CalcKeys;
using rozpisky::CalcRect;

namespace {

// Casts any int, invalid ones included, so the tests can probe kinds outside the valid range.
CalcKeyKind kind(int k) {
    return static_cast<CalcKeyKind>(k);
}

TEST(CalcKeys, TagsArePositionsInTheKeyStringAndCharactersFollowThem) {
    const std::string_view keys = CalcKeys::keyString();
    // Kind k has tag k - 1. For example, kind 1 is '0', kind 11 is '_' (Sign), kind 12 is '.', and
    // kind 21 is the backspace character.
    ASSERT_EQ(keys, std::string_view("0123456789_./*-+Q%R=\bC", 22));
    for (int k = 1; k <= 22; ++k) {
        ASSERT_EQ(CalcKeys::tag(kind(k)), k - 1);
        // Kind 12 is the decimal point: its character is the separator asked for, here ',', not
        // the '.' of the key string.
        const char expected = k == 12 ? ',' : keys[static_cast<size_t>(k - 1)];
        EXPECT_EQ(CalcKeys::character(kind(k), ','), expected) << k;
        EXPECT_EQ(CalcKeys::kindForCharacter(keys[static_cast<size_t>(k - 1)]), kind(k)) << k;
    }
    // Kinds 23 to 28 exist but have no tag and no character.
    for (int k = 23; k <= 28; ++k) {
        EXPECT_FALSE(CalcKeys::tag(kind(k)).has_value()) << k;
        EXPECT_FALSE(CalcKeys::character(kind(k), '.').has_value()) << k;
    }
    EXPECT_FALSE(CalcKeys::kindForCharacter('M').has_value());
    // ',' maps to no kind even though it is the separator used above; kindForCharacter knows only
    // the key string's characters.
    EXPECT_FALSE(CalcKeys::kindForCharacter(',').has_value());
    EXPECT_EQ(CalcKeys::character(CalcKeyKind::Sign, '.'), '_');
    EXPECT_EQ(CalcKeys::character(CalcKeyKind::Backspace, '.'), '\b');
}

TEST(CalcKeys, KindsOutsideOneToTwentyEightDoNotExist) {
    // 0 and 29 are just outside the valid range 1..28, and -1 is a negative value.
    for (int k : {0, 29, -1}) {
        EXPECT_FALSE(CalcKeys::isValid(k));
        EXPECT_THROW(CalcKeys::caption(kind(k), '.'), std::out_of_range);
        EXPECT_THROW(CalcKeys::tag(kind(k)), std::out_of_range);
    }
}

TEST(CalcKeys, PanelPlacesEveryKeyOnceWithItsCaption) {
    const std::vector<CalcKeyPlace> panel = CalcKeys::panel(',');
    // Each of the 28 kinds appears once.
    ASSERT_EQ(panel.size(), 28u);
    std::set<CalcKeyKind> kinds;
    std::map<std::pair<int, int>, std::string> grid;
    for (const CalcKeyPlace& key : panel) {
        EXPECT_TRUE(kinds.insert(key.kind).second) << key.caption;
        EXPECT_EQ(key.caption, CalcKeys::caption(key.kind, ','));
        // No two keys share a cell. Five rows of six give 30 cells, and (0,0) and (0,4) stay
        // empty.
        EXPECT_TRUE(grid.emplace(std::make_pair(key.row, key.column), key.caption).second) << key.caption;
    }
    const std::map<std::pair<int, int>, std::string> expected = {
        {{0, 1}, "OK"},     {{0, 2}, "Esc"}, {{0, 3}, "<-"}, {{0, 5}, "C"},    {{1, 0}, "MC"}, {{1, 1}, "7"},
        {{1, 2}, "8"},      {{1, 3}, "9"},   {{1, 4}, "/"},  {{1, 5}, "sqrt"}, {{2, 0}, "MR"}, {{2, 1}, "4"},
        {{2, 2}, "5"},      {{2, 3}, "6"},   {{2, 4}, "*"},  {{2, 5}, "%"},    {{3, 0}, "MS"}, {{3, 1}, "1"},
        {{3, 2}, "2"},      {{3, 3}, "3"},   {{3, 4}, "-"},  {{3, 5}, "1/x"},  {{4, 0}, "MP"}, {{4, 1}, "0"},
        {{4, 2}, "\u00B1"}, {{4, 3}, ","},   {{4, 4}, "+"},  {{4, 5}, "="},
    };
    EXPECT_EQ(grid, expected);
}

// Every key follows its row's top and is 22 high. Backspace and Clear are 44 wide instead of 36
// and ignore the column lefts.
TEST(CalcKeys, PanelPixelsFollowRowsAndColumnsAndNothingOverlaps) {
    const int tops[] = {6, 32, 56, 80, 104};
    const int lefts[] = {5, 47, 85, 123, 161, 199};
    const std::vector<CalcKeyPlace> panel = CalcKeys::panel('.');
    std::vector<CalcRect> rects{CalcKeys::memoryIndicator()};
    for (const CalcKeyPlace& key : panel) {
        EXPECT_EQ(key.rect.top, tops[key.row]) << key.caption;
        EXPECT_EQ(key.rect.height, 22) << key.caption;
        if (key.kind == CalcKeyKind::Backspace) {
            EXPECT_EQ(key.rect, (CalcRect{145, 6, 44, 22}));
        } else if (key.kind == CalcKeyKind::Clear) {
            EXPECT_EQ(key.rect, (CalcRect{191, 6, 44, 22}));
        } else {
            EXPECT_EQ(key.rect.left, lefts[key.column]) << key.caption;
            EXPECT_EQ(key.rect.width, 36) << key.caption;
        }
        rects.push_back(key.rect);
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const CalcRect& a = rects[i];
            const CalcRect& b = rects[j];
            // Two rectangles are apart when one ends at or before the other starts, across or
            // down, so touching edges pass. Backspace ends at 189 and Clear starts at 191.
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
                               b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
        }
    // The display box is not in the overlap list.
    EXPECT_EQ(CalcKeys::displayBox(), (CalcRect{6, 6, 230, 23}));
}

} // namespace

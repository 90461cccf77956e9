// The records' memory of an open table: bytes kept through every growth (also into and out of a mapping of its
// own), copies independent of the original, and the size operations the table relies on.
#include "store/dbf/RecordBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace rozpisky::dbf {
namespace {

// A record of `length` bytes that differs from its neighbours.
std::string record(std::size_t number, std::size_t length) {
    std::string r(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        r[i] = static_cast<char>('A' + (number * 7 + i) % 26);
    return r;
}

TEST(RecordBuffer, KeepsEveryByteWhileGrowingRecordByRecord) {
    // 10,000 records of 335 bytes: 3.35 MB, from the first small block through blocks the C library maps.
    constexpr std::size_t kLength = 335;
    RecordBuffer buffer;
    std::string expected;
    std::size_t reallocations = 0;
    const char* block = buffer.data();
    for (std::size_t n = 0; n < 10'000; ++n) {
        const std::string r = record(n, kLength);
        if (n % 2 == 0)
            buffer.append(r.data(), r.size());
        else
            std::copy(r.begin(), r.end(), buffer.extend(r.size()));
        expected += r;
        if (buffer.data() != block) {
            block = buffer.data();
            ++reallocations;
        }
        ASSERT_GE(buffer.capacity(), buffer.size());
    }
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected);
    EXPECT_LT(reallocations, 20u) << "growth is not geometric";

    const RecordBuffer copy = buffer; // independent of the (mapped) original
    buffer[0] = '#';
    EXPECT_EQ(copy[0], expected[0]);
    EXPECT_EQ(std::string(copy.data(), copy.size()).substr(1), expected.substr(1));
    buffer[0] = expected[0];

    // Shrunk while still above the mapping size, then below it.
    const std::size_t large = RecordBuffer::kMapFrom / kLength + 10;
    buffer.truncate(large * kLength);
    buffer.shrinkToFit();
    EXPECT_GE(buffer.capacity(), large * kLength);
    EXPECT_LT(buffer.capacity(), 2 * large * kLength);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected.substr(0, large * kLength));
    buffer.append(expected.data() + large * kLength, kLength); // and grows again from there
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected.substr(0, (large + 1) * kLength));
    buffer.truncate(5 * kLength);
    buffer.shrinkToFit();
    EXPECT_EQ(buffer.capacity(), 5 * kLength);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected.substr(0, 5 * kLength));
    buffer.truncate(10 * kLength); // never longer than it is
    EXPECT_EQ(buffer.size(), 5 * kLength);
}

TEST(RecordBuffer, CopiesAreIndependentAndMovesLeaveTheSourceEmpty) {
    RecordBuffer original;
    original.append("0123456789", 10);
    RecordBuffer copy(original);
    copy[0] = '*';
    EXPECT_EQ(std::string(original.data(), original.size()), "0123456789");
    EXPECT_EQ(std::string(copy.data(), copy.size()), "*123456789");

    RecordBuffer assigned;
    assigned.append("xy", 2);
    assigned = original;
    assigned = assigned; // self-assignment keeps the bytes
    EXPECT_EQ(std::string(assigned.data(), assigned.size()), "0123456789");
    assigned = RecordBuffer(); // an empty copy holds nothing
    EXPECT_TRUE(assigned.empty());

    RecordBuffer moved(std::move(copy));
    EXPECT_EQ(std::string(moved.data(), moved.size()), "*123456789");
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
    EXPECT_EQ(copy.data(), nullptr);
    copy.append("ab", 2); // and usable again
    EXPECT_EQ(std::string(copy.data(), copy.size()), "ab");
}

TEST(RecordBuffer, ClearKeepsTheMemoryAndReleaseGivesItBack) {
    RecordBuffer buffer;
    buffer.reserve(1000);
    const std::size_t reserved = buffer.capacity();
    EXPECT_GE(reserved, 1000u);
    buffer.append("abc", 3);
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.capacity(), reserved);
    buffer.shrinkToFit(); // nothing to keep: no memory
    EXPECT_EQ(buffer.capacity(), 0u);
    EXPECT_EQ(buffer.data(), nullptr);
    buffer.append("abc", 3);
    buffer.release();
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(buffer.capacity(), 0u);
    EXPECT_EQ(buffer.data(), nullptr);
}

} // namespace
} // namespace rozpisky::dbf

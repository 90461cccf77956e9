// A small seeded random source whose sequence is the same on every compiler and standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rozpisky::sample {

// SplitMix64. The standard distributions are not used because their output differs between library
// implementations; every draw here is defined by this file alone, so a seed always gives the same bytes.
class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number in [low, high]; high >= low.
    long long between(long long low, long long high) {
        auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<long long>(next() % span);
    }

    // An index into a container of the given size (> 0).
    std::size_t index(std::size_t size) { return static_cast<std::size_t>(next() % size); }

    // True with the given probability in per cent.
    bool percent(int chance) { return between(1, 100) <= chance; }

    template <class T> const T& pick(const std::vector<T>& items) { return items[index(items.size())]; }

    // Exactly `count` distinct indices of [0, size), returned as a membership mask.
    std::vector<bool> chooseExactly(std::size_t size, std::size_t count) {
        std::vector<std::size_t> order(size);
        for (std::size_t i = 0; i < size; ++i)
            order[i] = i;
        for (std::size_t i = size; i > 1; --i)
            std::swap(order[i - 1], order[index(i)]);
        std::vector<bool> chosen(size, false);
        for (std::size_t i = 0; i < count && i < size; ++i)
            chosen[order[i]] = true;
        return chosen;
    }

private:
    std::uint64_t state_;
};

} // namespace rozpisky::sample

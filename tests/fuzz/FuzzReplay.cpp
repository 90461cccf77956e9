// Replays a fuzz target's corpus without libFuzzer: every file named on the command line, or found in a
// directory named there, is passed once to LLVMFuzzerTestOneInput. Exit status 0 when all returned.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::filesystem::path& file, int& count) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

} // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    replay(entry.path(), count);
        } else if (std::filesystem::exists(p)) {
            replay(p, count);
        }
    }
    // Also the empty input and a few fixed byte patterns, so a target without seeds still runs.
    const std::string fixed[] = {"", std::string(1, '\0'), std::string(64, '\xff'), "((((((((((", "\"abc"};
    for (const auto& f : fixed) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(f.data()), f.size());
        ++count;
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}

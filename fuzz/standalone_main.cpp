// The main of a fuzz target built without libFuzzer: runs the target once
// for each file named and for each file of each folder named (in name
// order), so that the normal build compiles every target and the tests
// replay its seeds. Each input is an exact heap copy, as libFuzzer gives it.
//
//   <target> <file or folder>...
//
// Fails when a name does not exist or no input was run; a target that
// crashes or traps fails by itself.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool RunFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const fs::path name = argv[i];
        std::vector<fs::path> files;
        if (fs::is_directory(name, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(name, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(name);
        }
        for (const fs::path& file : files) {
            if (!RunFile(file)) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file.c_str());
                return 1;
            }
            ++runs;
        }
    }
    std::printf("%s: %zu inputs run\n", argv[0], runs);
    return runs ? 0 : 1;
}

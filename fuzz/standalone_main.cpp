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

bool RunFile(const std::filesystem::path& path) {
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
    const std::string self = std::filesystem::path(argv[0]).filename().string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s <file or folder>...\n"
                        "Runs the fuzz target once for each file named and for each file of each folder\n"
                        "named; status 1 when a name cannot be read or no input was run. fuzz/run.sh\n"
                        "fuzzes it (fuzz/README.md).\n",
                        self.c_str());
            return 0;
        }
        std::error_code error;
        if (arg.size() > 1 && arg[0] == '-' && !std::filesystem::exists(arg, error)) {
            std::fprintf(stderr, "%s: unknown option %s (%s --help says what it takes)\n", self.c_str(),
                         arg.c_str(), self.c_str());
            return 2;
        }
    }
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path name = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(name, error)) {
            for (const std::filesystem::directory_entry& entry :
                 std::filesystem::directory_iterator(name, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(name);
        }
        for (const std::filesystem::path& file : files) {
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

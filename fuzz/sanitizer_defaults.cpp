// Built into every fuzz target: what the sanitizers and libFuzzer assume
// unless the command line says otherwise.
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

// Objects the platform makes once for the process and never frees: the
// command-line texts (a pointer GetCommandLine gave out stays valid after the
// line is replaced). LeakSanitizer would report them at exit, and libFuzzer
// would save the input of the run as a leak. The constructor's frame reads
// "CommandLine::CommandLine" from clang and "CommandLine" from gcc, whose
// runtime (shared) needs the function visible. The font cache too: faces made
// once per family and style, and fontconfig's configuration (as in
// tools/check/lsan.supp).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:CommandLine::CommandLine\n"
           "leak:^CommandLine$\n"
           "leak:qx::SetCommandLine\n"
           "leak:InitCommandLine\n"
           "leak:FaceFor\n"
           "leak:libfontconfig.so\n";
}

// AddressSanitizer fills every new heap block with a pattern byte, by default
// its first 4096 bytes: the pages' row tables, strings and bitmaps are
// allocated by the thousand per input, and the fill took a fifth of the
// time. The first 512 bytes of a block still get it, the fields of nearly
// every object.
// Freed blocks wait in a quarantine of 64 MB, not 256, before they are used
// again: a use after free is still caught across many inputs, and the
// inputs' blocks come from memory already mapped instead of pages mapped and
// cleared anew, which took a third of the time of the page targets.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "max_malloc_fill_size=512:quarantine_size_mb=64";
}

#ifdef QX_FUZZ_ARTIFACT_DIR
namespace {

bool Given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

} // namespace

// Flags libFuzzer takes unless the command line gives them:
// - crash, leak, timeout and out-of-memory inputs go to the build folder,
//   named after the target, not into the current folder;
// - a feature counts as rare for the entropic schedule until 16 inputs have
//   run it, not 255: the page targets run tens of thousands of edges per
//   input, and with the default nearly all of them stay "rare", so that
//   libFuzzer searched that list for every edge of every input and spent a
//   third of the time of the slowest targets (half of it while it read the
//   corpus at start-up) on it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args((*argv), (*argv) + *argc);
    static std::string prefix =
        std::string("-artifact_prefix=") + QX_FUZZ_ARTIFACT_DIR + "/" QX_FUZZ_TARGET "-";
    static char threshold[] = "-entropic_feature_frequency_threshold=16";
    if (!Given(*argc, *argv, "-artifact_prefix=")) {
        mkdir(QX_FUZZ_ARTIFACT_DIR, 0777);
        args.insert(args.begin() + 1, prefix.data());
    }
    if (!Given(*argc, *argv, "-entropic_feature_frequency_threshold=")) args.insert(args.begin() + 1, threshold);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}
#endif

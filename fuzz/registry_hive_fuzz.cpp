// Reads arbitrary bytes as a registry hive file, as the store reads its
// files and as start-up salvages one that was set aside. The salvage takes
// any text and keeps a tree that writes out as a hive the store reads back
// the same; where the store's own reading accepts the text, both keep the
// same tree.
#include "win/registry_store.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qx::reg;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HiveData whole, salvaged, back;
    std::string why;
    const bool read = ParseHive(text, whole, &why);
    SalvageHive(text, salvaged);
    const std::string written = FormatHive(salvaged, "fuzz");
    if (!ParseHive(written, back, &why)) abort();
    if (FormatHive(back, "fuzz") != written) abort();
    if (read && FormatHive(whole, "fuzz") != written) abort();
    return 0;
}

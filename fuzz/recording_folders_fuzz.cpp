// Reads arbitrary bytes as the list of folders recordings were put in, as
// start-up reads it: the folders it yields are at most the list's size,
// each once, absolute and without control characters, the same whatever
// pieces the text comes in (a list too long told the same), and the list
// written out of them reads back the same, undamaged and not too long.
#include "recordingfolders.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool damaged = false, overfull = false;
    const auto folders = recording_folders::Parse(text, &damaged, &overfull);
    if (folders.size() > recording_folders::kMaxFolders) abort();
    for (size_t i = 0; i < folders.size(); ++i) {
        const std::u16string& f = folders[i];
        if (f.empty() || f.size() > MAX_PATH) abort();
        if (std::any_of(f.begin(), f.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; })) abort();
        if (std::find(folders.begin() + ptrdiff_t(i) + 1, folders.end(), f) != folders.end()) abort();
    }
    // In pieces of the size the first byte gives, as the file is read.
    const size_t piece = size ? size_t(data[0]) + 1 : 1;
    recording_folders::Scanner scanner;
    for (size_t at = 0; at < size; at += piece)
        scanner.Feed(text.substr(at, piece));
    bool damagedInPieces = !damaged, overfullInPieces = !overfull;
    if (scanner.Finish(&damagedInPieces, &overfullInPieces) != folders || damagedInPieces != damaged ||
        overfullInPieces != overfull)
        abort();
    // A list that named more than it keeps keeps as many as it may.
    if (overfull && folders.size() != recording_folders::kMaxFolders) abort();
    bool rewrittenDamaged = true, rewrittenOverfull = true;
    if (recording_folders::Parse(recording_folders::Format(folders), &rewrittenDamaged, &rewrittenOverfull) !=
            folders ||
        rewrittenDamaged || rewrittenOverfull)
        abort();
    return 0;
}

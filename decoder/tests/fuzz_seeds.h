// Seed inputs of the decoder's fuzz targets, made from the frames the tests
// decode. With QX_FUZZ_SEED_DIR set to the seed folder (fuzz/seeds), every
// D-channel frame the harness decodes is written there in the input format
// of decoder_ie_fuzz (its layer-3 message after a one-octet call reference)
// and, for each Facility or Extended facility element it carries, of
// decoder_rose_fuzz (the element's content). Files are named by a digest of
// their bytes, so a frame that several tests decode is written once.
//
//   QX_FUZZ_SEED_DIR=$PWD/fuzz/seeds build/tests/decoder_tests
// (the build target decoder_fuzz_seeds runs exactly that).
#pragma once

#include "qxdecode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzseeds {

using Bytes = std::vector<BYTE>;

inline std::string DigestName(const Bytes& b) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (BYTE x : b) {
        h ^= x;
        h *= 0x100000001B3ull;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "test_%016llx", static_cast<unsigned long long>(h));
    return name;
}

inline void WriteSeed(const char* root, const char* target, const Bytes& input) {
    const std::string path = std::string(root) + "/" + target + "/" + DigestName(input);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    }
}

// The Facility (0x1C) and Extended facility (0x0D) elements of a codeset-0
// element list, as decoder_rose_fuzz inputs: every category that selects
// component output, a 64 KB output buffer, the element's content.
inline void RoseSeeds(const char* root, const BYTE* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const BYTE id = p[i];
        if (id & 0x80) { // single-octet element; a locking shift leaves codeset 0
            if ((id & 0xF0) == 0x90 && !(id & 0x08) && (id & 0x07) != 0) return;
            ++i;
            continue;
        }
        if (i + 1 >= n) return;
        size_t length = p[i + 1];
        size_t content = i + 2;
        if (id == 0x0D && length == 0x82 && i + 3 < n) {
            length = (p[i + 2] << 8) | p[i + 3];
            content = i + 4;
        }
        if (content + length > n) length = n - content;
        if (id == 0x1C || id == 0x0D) {
            Bytes input = {static_cast<BYTE>(0x07 | (id == 0x0D ? 0x08 : 0x00)), 0xFF, 0xFF};
            input.insert(input.end(), p + content, p + content + length);
            WriteSeed(root, "decoder_rose_fuzz", input);
        }
        i = content + length;
    }
}

// Notes a record the tests decode.
inline void Note(const std::vector<BYTE>& record) {
    static const char* root = std::getenv("QX_FUZZ_SEED_DIR");
    if (!root || !*root || record.size() < 20 + 1 + 7) return;
    const BYTE type = record[16];
    if (type != STRACE_DCH_TN && type != STRACE_DCH_NT) return;
    const size_t length = record[18] | (record[19] << 8);
    if (length + 20 > record.size()) return;
    // Line byte, address (SAPI 0), I frame control (two octets), layer 3.
    const BYTE* frame = record.data() + 21;
    const size_t n = length - 1;
    if ((frame[0] >> 2) != 0 || (frame[2] & 0x01) != 0 || n < 7) return;
    const BYTE* l3 = frame + 4;
    const size_t l3n = n - 4;
    static const BYTE kDiscriminators[4] = {0x08, 0x0C, 0x40, 0x41};
    int pd = -1;
    for (int k = 0; k < 4; ++k)
        if (l3[0] == kDiscriminators[k]) pd = k;
    if (pd < 0 || (l3[1] & 0x0F) != 1 || l3n < 4) return;
    // decoder_ie_fuzz: one record with every category, the message type and
    // elements after call reference 5.
    Bytes input = {static_cast<BYTE>(pd | (type == STRACE_DCH_NT ? 0x08 : 0x00)), 0x00, 0x00,
                   static_cast<BYTE>(l3n - 3)};
    input.insert(input.end(), l3 + 3, l3 + l3n);
    WriteSeed(root, "decoder_ie_fuzz", input);
    if (l3[0] == 0x08 || l3[0] == 0x0C) RoseSeeds(root, l3 + 4, l3n - 4);
}

} // namespace fuzzseeds

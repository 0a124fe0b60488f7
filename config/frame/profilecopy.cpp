/*
 * Lists the named profiles found in a configuration's records and copies one profile's data onto
 * another. CollectCopyProfiles walks the records once and gathers names and profile indexes per
 * container kind. CopyProfilePosition and CopyProfileIndex translate between a place in such a
 * list and the index byte in the records; CopyProfileBlocks takes index bytes, not places. The
 * copy writes straight into the records, although the configuration is passed as const.
 */
#include "profilecopy.h"

#include "structfile.h"

#include <algorithm>
#include <cstring>

namespace {

// The offset counts from the start of the record, head included; chars is the most bytes a name
// can take.
struct NameBlock {
    WORD containerId;
    WORD subId;
    int offset;
    int chars;
};
constexpr NameBlock kNameBlocks[] = {
    {0xa5, 0x01, 9, 15}, {0xa5, 0x80, 9, 24}, {0xa0, 0x12, 7, 15},  {0xa0, 0x23, 7, 24},
    {0xf9, 0x0f, 7, 15}, {0xf9, 0x11, 7, 24}, {0x10d, 0x05, 7, 24},
};
// Sets the order of the result. Every containerId in kNameBlocks must stand here too, because
// CollectCopyProfiles uses the place found as an array index without a check.
constexpr WORD kKinds[] = {0xa5, 0xa0, 0xf9, 0x10d};
constexpr int kSubHead = 7; // length, id, profile index, sub id

WORD Word(const BYTE* p) {
    return (WORD)(p[0] | p[1] << 8);
}
int Length(const BYTE* record) {
    return Word(record);
}

// The name of a name block, read only inside the block and up to its end of text.
void ReadName(const BYTE* record, const NameBlock& nb, WCHAR (&name)[HCFG_COPY_PROFILE_NAME_CHARS]) {
    // A record of 12 bytes with its name at 9 leaves 3 bytes to read; one that ends before the
    // name leaves 0.
    const int avail = std::clamp(Length(record) - nb.offset, 0, nb.chars);
    const char* text = reinterpret_cast<const char*>(record + nb.offset);
    const int length = (int)(std::find(text, text + avail, '\0') - text);
    const int wide =
        length ? MultiByteToWideChar(CP_ACP, 0, text, length, name, HCFG_COPY_PROFILE_NAME_CHARS - 1) : 0;
    // A conversion with an explicit length adds no terminator, and a failed one returns 0, which
    // gives an empty name.
    name[std::clamp(wide, 0, HCFG_COPY_PROFILE_NAME_CHARS - 1)] = 0;
}

} // namespace

std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> CollectCopyProfiles(const CStructFile& config) {
    tagHCFG_COPY_PROFILE_ARRAY_TYPE kinds[std::size(kKinds)];
    for (BYTE* record = config.NextRecord(nullptr); record; record = config.NextRecord(record)) {
        if (Length(record) < kSubHead) continue;
        const WORD id = Word(record + 2), subId = Word(record + 5);
        for (const NameBlock& nb : kNameBlocks) {
            if (nb.containerId != id || nb.subId != subId) continue;
            auto& kind = kinds[std::find(std::begin(kKinds), std::end(kKinds), id) - std::begin(kKinds)];
            kind.wRubricId = id;
            if (kind.nNames < HCFG_COPY_PROFILE_MAX_NAMES) {
                ReadName(record, nb, kind.szNames[kind.nNames]);
                kind.abProfileIndex[kind.nNames++] = record[4];
            }
        }
    }
    std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> offered;
    for (const auto& kind : kinds)
        if (kind.wRubricId) offered.push_back(kind);
    return offered;
}

int CopyProfilePosition(const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind, BYTE profileIndex) {
    const int names = std::clamp(kind.nNames, 0, (int)HCFG_COPY_PROFILE_MAX_NAMES);
    const BYTE* end = kind.abProfileIndex + names;
    const BYTE* found = std::find(kind.abProfileIndex, end, profileIndex);
    return found == end ? -1 : (int)(found - kind.abProfileIndex);
}

int CopyProfileIndex(const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind, int position) {
    if (position < 0 || position >= std::min(kind.nNames, (int)HCFG_COPY_PROFILE_MAX_NAMES)) return -1;
    return kind.abProfileIndex[position];
}

int CopyProfileBlocks(const CStructFile& config, WORD containerId, BYTE sourceIndex, BYTE targetIndex) {
    int copied = 0;
    for (BYTE* s = config.NextRecord(nullptr); s; s = config.NextRecord(s)) {
        if (Length(s) < kSubHead || Word(s + 2) != containerId || s[4] != sourceIndex) continue;
        for (BYTE* t = config.NextRecord(nullptr); t; t = config.NextRecord(t)) {
            if (Length(t) < kSubHead || Word(t + 2) != containerId || Word(t + 5) != Word(s + 5) ||
                t[4] != targetIndex)
                continue;
            // The head stays, so the target keeps its own length and index: a source of 20 bytes
            // and a target of 12 copy 5. Both lengths were checked to be at least 7, so the size
            // cannot go negative. With equal indexes a block can meet itself, which counts without
            // a move.
            if (t != s)
                std::memmove(t + kSubHead, s + kSubHead, (size_t)(std::min(Length(s), Length(t)) - kSubHead));
            ++copied;
            break;
        }
    }
    return copied;
}

// The VDSL result records of the tab container (types 131, 133, 144, 167,
// 173, 283, 294, 313, 314, 318, 338): one layout per type places the
// configuration head, the line state, the line-result part and the tail
// (profile, voltage, rated values) in the body. The common pages, the result
// page and both CSV parts read their fields through it.
#pragma once

#include "mprecord.h"

#include <cstdint>

#pragma GCC visibility push(default)

constexpr size_t kVdslNone = SIZE_MAX;

// The configuration heads; the two-pair common records (345 to 528) use the
// last four.
enum class VdslHead { None, Sets, Mac, Vtu, FeatureSet, Firmware, Vtu00, Vtu01, Vtu02, Vtu03 };
// The line-result layouts, named by the first type that has them.
enum class VdslResultKind { R131, R133, R173, R318, R338 };
// How the line is judged against rated values.
enum class VdslRating { None, NetRate, Verdicts };

struct VdslLayout {
    WORD type;
    bool early;            // CVdslCommon (131, 133, 144); else CVdslCommon09
    VdslHead head;         // at body byte 0
    size_t lineState;      // body offset of the line state
    size_t part;           // body offset of the line-result part
    VdslResultKind result; // its layout
    size_t profile;        // profile code, bytes behind the line state
    bool voltage;          // the voltage lies two bytes behind the profile
    size_t rated;          // body offset of the rated values
    VdslRating rating;
};

// The layout of a record type as stored (a flagged type has none), or null.
const VdslLayout* FindVdslLayout(WORD storedType);

// Where the blocks of a line-result layout lie, from the part's start.
struct VdslResultOffsets {
    size_t dirLength; // one direction block: down at 0, up at dirLength
    bool relCapacity;
    size_t farEnd, nearEnd;                                            // counter blocks, far end first
    size_t resync, noSync, lengthNear, lengthFar, verdicts, vectoring; // kVdslNone: absent
};
VdslResultOffsets VdslResultOffsetsOf(VdslResultKind kind);

#pragma GCC visibility pop

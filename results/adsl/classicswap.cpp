#include "classicswap.h"

namespace {

// A block that starts beyond the body has no field in it (and an offset near
// the top of size_t must not wrap around into the body).
bool Outside(const CMpByteSwapper& body, size_t block) {
    return block > body.GetSize();
}

// The eleven u16 of a line figure set.
void SwapLineFigures(CMpByteSwapper& body, size_t set) {
    if (Outside(body, set)) return;
    body.Words(set, 11);
}

// The modem block of a far or near end: vendor code, version and six counts.
void SwapAtuInfo(CMpByteSwapper& body, size_t block) {
    if (Outside(body, block)) return;
    body.Word(block + 1);
    body.Words(block + 8, 7);
}

// Line values of 19 bytes; the 21-byte form adds the relative capacity.
void SwapLineParams19(CMpByteSwapper& body, size_t set) {
    if (Outside(body, set)) return;
    body.Words(set, 3);
    body.Dword(set + 6);
    body.Word(set + 11);
    body.Word(set + 13);
    body.Dword(set + 15);
}

void SwapLineParams21(CMpByteSwapper& body, size_t set) {
    if (Outside(body, set)) return;
    SwapLineParams19(body, set);
    body.Word(set + 19);
}

// Superframes and the four vendor id bytes are swapped as two u32, so the
// vendor id ends up reversed; the pages show it as it then stands.
void SwapDwordPair(CMpByteSwapper& body, size_t at) {
    if (Outside(body, at)) return;
    body.Dwords(at, 2);
}

void SwapCounters10(CMpByteSwapper& body, size_t block) {
    if (Outside(body, block)) return;
    body.Dwords(block, 10);
}

// Ten counts, country code and version; the vendor id stays in record order.
void SwapCounterBlock48(CMpByteSwapper& body, size_t block) {
    if (Outside(body, block)) return;
    SwapCounters10(body, block);
    body.Word(block + 40);
    body.Word(block + 46);
}

void SwapShowtimeHours(CMpByteSwapper& body, size_t lineBlock) {
    if (Outside(body, lineBlock)) return;
    body.Word(lineBlock + 5);
}

using ParamsFn = void (*)(CMpByteSwapper&, size_t);

// Line blocks of types 76, 87 and 106: they differ in the line values' form.
void SwapLineBlockWithVendor(CMpByteSwapper& body, size_t line, size_t upSet, ParamsFn params) {
    if (Outside(body, line)) return;
    SwapShowtimeHours(body, line);
    SwapDwordPair(body, line + 8);
    SwapCounters10(body, line + 16);
    SwapCounters10(body, line + 56);
    params(body, line + 96);
    params(body, line + upSet);
}

void SwapAdsl2PathInfo(CMpByteSwapper& body, size_t block) {
    if (Outside(body, block)) return;
    body.Words(block, 3);
    body.Dword(block + 6);
    body.Words(block + 10, 2);
}

void SwapAdsl2Counters(CMpByteSwapper& body, size_t block) {
    if (Outside(body, block)) return;
    body.Dwords(block, 14);
}

} // namespace

void SwapAdslRecord63(CMpByteSwapper& body) {
    const size_t line = 30;
    SwapShowtimeHours(body, line);
    SwapAtuInfo(body, line + 8);
    SwapAtuInfo(body, line + 30);
    SwapLineFigures(body, line + 52);
    SwapLineFigures(body, line + 74);
    SwapLineFigures(body, 382);
    SwapLineFigures(body, 404);
}

void SwapAdslRecord76(CMpByteSwapper& body) {
    SwapLineBlockWithVendor(body, 29, 115, SwapLineParams19);
    SwapLineParams19(body, 419);
    SwapLineParams19(body, 438);
}

void SwapAdslRecord87(CMpByteSwapper& body) {
    SwapLineBlockWithVendor(body, 29, 117, SwapLineParams21);
    SwapLineParams21(body, 424);
    SwapLineParams21(body, 445);
}

void SwapAdslRecord112(CMpByteSwapper& body) {
    const size_t line = 29;
    SwapShowtimeHours(body, line);
    body.Dword(line + 8);
    SwapCounterBlock48(body, line + 12);
    SwapCounterBlock48(body, line + 60);
    SwapLineParams21(body, line + 108);
    SwapLineParams21(body, line + 129);
    SwapLineParams21(body, 436);
    SwapLineParams21(body, 457);
}

void SwapAdsl2Record67(CMpByteSwapper& body) {
    SwapAdsl2PathInfo(body, 3);
    SwapAdsl2Counters(body, 17);
    SwapAdsl2PathInfo(body, 74);
    SwapAdsl2Counters(body, 88);
}

// The oldest layouts keep their data at record byte 4 in either container
// version; 106, 112 and 67 start where the container version puts the body.
// 114 arrives flagged with nothing to convert. The other classic types and
// the common records stay unregistered: a flagged one keeps its flag.
MP_BYTE_ORDER_FROM_BYTE4(63, SwapAdslRecord63);
MP_BYTE_ORDER_FROM_BYTE4(76, SwapAdslRecord76);
MP_BYTE_ORDER_FROM_BYTE4(87, SwapAdslRecord87);
MP_BYTE_ORDER(106, SwapAdslRecord87);
MP_BYTE_ORDER(112, SwapAdslRecord112);
MP_BYTE_ORDER(67, SwapAdsl2Record67);
MP_BYTE_ORDER(114, nullptr);

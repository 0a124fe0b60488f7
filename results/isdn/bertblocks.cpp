#include "bertblocks.h"

namespace {
// A block that starts beyond the body has no field in it (and an offset near
// the top of size_t must not wrap around into the body).
bool BlockOutsideBody(const CMpByteSwapper& body, size_t block) {
    return block > body.GetSize();
}
} // namespace

void SwapBertCounters(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Dword(block);
    body.Dword(block + 4);
    body.Word(block + 9);
}

void SwapG821Stats32(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Dwords(block, 7);
}

void SwapG821Stats32Old(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Dwords(block, 6);
}

void SwapG821Stats16(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Words(block, 7);
}

void SwapG826Stats(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Word(block);
    body.Dwords(block + 2, 4);
}

void SwapG826Ratios(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Words(block, 5);
}

void SwapWordAt2(CMpByteSwapper& body, size_t block) {
    if (BlockOutsideBody(body, block)) return;
    body.Word(block + 2);
}

void SwapBert01Record(CMpByteSwapper& body) {
    body.Word(0x0A); // the user pattern; the channel part stays as it is
    SwapBertCounters(body, 0x14);
    SwapG821Stats32(body, 0x20);
    SwapG821Stats16(body, 0x3C);
    SwapG826Stats(body, 0x4B);
    SwapG826Ratios(body, 0x5D);
}

void SwapBertG826Record(CMpByteSwapper& body) {
    SwapBertCounters(body, 0x0A);
    SwapG821Stats32(body, 0x16);
    SwapG821Stats16(body, 0x32);
    SwapG826Stats(body, 0x41);
    SwapG826Ratios(body, 0x53);
}

void SwapBertG821Record(CMpByteSwapper& body) {
    SwapBertCounters(body, 0x08);
    SwapG821Stats32Old(body, 0x14);
    SwapG821Stats16(body, 0x2C);
}

MP_BYTE_ORDER(37, SwapBert01Record);
MP_BYTE_ORDER(22, SwapBertG826Record);
MP_BYTE_ORDER(19, SwapBertG821Record);
MP_BYTE_ORDER(8, nullptr);

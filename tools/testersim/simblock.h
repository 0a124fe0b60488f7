// The serial blocks as the tester writes and reads them:
//   0x0F, type, sequence, length (big-endian, payload + 2), payload,
//   checksum (the type, sequence, length and payload bytes and the checksum
//   sum to 0 modulo 256), 0x10.
// Written for the tester's side on its own, so that a fault in the PC's
// framing is not mirrored here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testersim {

using Bytes = std::vector<uint8_t>;

enum : uint8_t {
    kBlockStart = 0x0F,
    kBlockEnd = 0x10,
    kBlockX75 = 0x40,
    kBlockMeasProt = 0x80,
    kBlockTrace = 0x81,
    kBlockMeasProt2 = 0x82,
};

// One block around the payload. badChecksum spoils the checksum; end is the
// byte written in place of the end byte.
Bytes MakeBlock(uint8_t type, uint8_t seq, const Bytes& payload, bool badChecksum = false,
                uint8_t end = kBlockEnd);

struct Block {
    uint8_t type = 0;
    uint8_t seq = 0;
    Bytes payload;
};

// Cuts blocks out of a byte stream. Bytes that do not form a valid block are
// counted as damaged and skipped up to the next start byte.
class BlockReader {
public:
    // The PC's blocks carry frames of up to 2052 bytes (length field 2054);
    // the tester takes blocks up to that length.
    explicit BlockReader(size_t maxLength = 2054) : maxLength_(maxLength) {}
    // Adds bytes; complete blocks go to out.
    void Feed(const uint8_t* data, size_t n, std::vector<Block>& out);
    size_t DamagedBytes() const { return damaged_; }
    size_t BadBlocks() const { return badBlocks_; }

private:
    size_t maxLength_;
    Bytes buf_;
    size_t damaged_ = 0;
    size_t badBlocks_ = 0;
};

} // namespace testersim

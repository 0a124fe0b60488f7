/*
 * Builds framed serial blocks and cuts them back out of a stream that may arrive in pieces of any
 * size. The reader keeps an unfinished tail between calls, so a block split over several Feed
 * calls still comes out whole.
 */
#include "simblock.h"

namespace testersim {

Bytes MakeBlock(uint8_t type, uint8_t seq, const Bytes& payload, bool badChecksum, uint8_t end) {
    size_t len = payload.size() + 2;
    Bytes b;
    b.reserve(payload.size() + 7);
    b.push_back(kBlockStart);
    b.push_back(type);
    b.push_back(seq);
    b.push_back(uint8_t(len >> 8));
    b.push_back(uint8_t(len));
    unsigned sum = type + seq + uint8_t(len >> 8) + uint8_t(len);
    for (uint8_t c : payload) {
        b.push_back(c);
        sum += c;
    }
    // A sum ending in 0x34 gives 0xCC; one ending in 0x00 gives 0x100, which the cast turns into
    // 0.
    uint8_t check = uint8_t(0x100 - (sum & 0xFF));
    if (badChecksum) check ^= 0x5A;
    b.push_back(check);
    b.push_back(end);
    return b;
}

void BlockReader::Feed(const uint8_t* data, size_t n, std::vector<Block>& out) {
    buf_.insert(buf_.end(), data, data + n);
    size_t pos = 0;
    for (;;) {
        while (pos < buf_.size() && buf_[pos] != kBlockStart) {
            ++pos;
            ++damaged_;
        }
        if (buf_.size() - pos < 5) break;
        const uint8_t* h = &buf_[pos];
        size_t len = (size_t(h[3]) << 8) | h[4];
        if (len < 2 || len > maxLength_) {
            // Only the start byte is given up, since a real block may begin inside the rejected
            // stretch.
            ++pos;
            ++damaged_;
            ++badBlocks_;
            continue;
        }
        // The length leaves out the start byte, type, sequence, length field and end byte: len 5
        // means 10 bytes.
        if (buf_.size() - pos < len + 5) break;
        unsigned sum = 0;
        for (size_t i = 1; i < len + 4; ++i)
            sum += h[i];
        if (h[len + 4] != kBlockEnd || (sum & 0xFF) != 0) {
            ++pos;
            ++damaged_;
            ++badBlocks_;
            continue;
        }
        Block blk;
        blk.type = h[1];
        blk.seq = h[2];
        blk.payload.assign(h + 5, h + 5 + len - 2);
        out.push_back(std::move(blk));
        pos += len + 5;
    }
    buf_.erase(buf_.begin(), buf_.begin() + std::ptrdiff_t(pos));
}

} // namespace testersim

// Configurations cut into packets by the simulated tester and taken apart
// by the receiver; damaged packets by hand.
#include "config_records.h"
#include "configreceiver.h"

#include <gtest/gtest.h>

using namespace xfertest;

namespace {

// Feed hands the same 76 bytes over with each packet, and the table test expects GetData of the
// finished image to return exactly these, length included.
const Bytes kDeviceInfo = Payload(76, 5);

struct Received {
    CHxcfgConfigWrap image;
    int damage = 0;
    int completions = 0;
};

// One receiver sees the packets in order, because table entries and pieces of a long record carry
// over from packet to packet. A call of OnPacket that returns true counts as a completed image, so
// a normal sequence ends with completions at 1. Damage is read after the last packet and covers
// the whole run.
void Feed(CConfigReceiver& receiver, const std::vector<Bytes>& packets, Received& out) {
    for (const Bytes& p : packets)
        if (receiver.OnPacket(p.data(), p.size(), out.image, kDeviceInfo.data(), int(kDeviceInfo.size())))
            ++out.completions;
    out.damage = receiver.Damage();
}

// A new receiver per call keeps half-joined records of one case out of the next.
std::unique_ptr<Received> Receive(const std::vector<Bytes>& packets) {
    auto out = std::make_unique<Received>();
    CConfigReceiver receiver;
    Feed(receiver, packets, *out);
    return out;
}

// A packet of the answer operation holding the given records back to back.
Bytes PacketOf(const std::vector<Bytes>& records, BYTE last = 1, BYTE op = CFG_OP_UPLOAD_CURRENT) {
    // The zero fill matters: a zero length word after the last record is not counted as damage, as
    // the cases ending in an empty packet expect, whereas a length word of 3 is.
    Bytes packet(CONFIG_PACKET_SIZE, 0);
    packet[1] = op;
    packet[2] = last;
    // Records begin after the three header bytes, with the operation at 1 and the last-packet flag
    // at 2. Their sizes must add up to no more than CONFIG_PACKET_SIZE - 3.
    size_t at = 3;
    for (const Bytes& rec : records) {
        std::copy(rec.begin(), rec.end(), packet.begin() + at);
        at += rec.size();
    }
    return packet;
}

struct ReceiveCase {
    const char* name;
    std::vector<Bytes> sent;     // the tester's configuration
    std::vector<Bytes> expected; // the image's records
};

// Table sizes are 5 header bytes plus the entries: three of 17 make 56 for block 146, six of 291
// make 1751 for block 171. For block 167 eleven entries (5 + 11 * 55 = 610) are sent and ten are
// kept (555), without damage being counted. Block 251 has room for 30 entries (5 + 30 * 210 =
// 6305) though three are filled.
const ReceiveCase kReceiveCases[] = {
    {"whole records",
     {Record(1, 0, 20), Record(102, 3, 256), Record(5, 0, 272)},
     {Record(1, 0, 20), Record(102, 3, 256), Record(5, 0, 272)}},
    {"three-entry tables",
     {TableRecord(146, 2, 56, 17, 3), TableRecord(168, 2, 245, 80, 3)},
     {TableRecord(146, 2, 56, 17, 3), TableRecord(168, 2, 245, 80, 3)}},
    {"eleven entries of 167 give ten",
     {TableRecord(167, 10, 5 + 11 * 55, 55, 11)},
     {TableRecord(167, 9, 555, 55, 10)}},
    {"block 251", {TableRecord(251, 30, 6305, 210, 3)}, {TableRecord(251, 30, 6305, 210, 3)}},
    {"a 600-byte record from three pieces", {Record(104, 0, 600)}, {Record(104, 0, 600)}},
    {"block 171 and two-part lists",
     {TableRecord(171, 5, 1751, 291, 6), TableRecord(185, 2, 5 + 2 * 291, 291, 2),
      TableRecord(247, 3, 5 + 3 * 292, 292, 3)},
     {TableRecord(171, 5, 1751, 291, 6), TableRecord(185, 2, 5 + 2 * 291, 291, 2),
      TableRecord(247, 3, 5 + 3 * 292, 292, 3)}},
    {"entry records 264",
     {TableRecord(264, 3, 5 + 3 * 308, 308, 3)},
     {TableRecord(264, 3, 5 + 3 * 308, 308, 3)}},
    {"entry records 270",
     {TableRecord(270, 2, 5 + 2 * 308, 308, 2)},
     {TableRecord(270, 2, 5 + 2 * 308, 308, 2)}},
    {"entry records 259 and 274",
     {TableRecord(259, 1, 5 + 298, 298, 1), TableRecord(274, 2, 5 + 2 * 323, 323, 2)},
     {TableRecord(259, 1, 5 + 298, 298, 1), TableRecord(274, 2, 5 + 2 * 323, 323, 2)}},
};

class ReceiverTable : public testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiverTable, ImageHoldsTheTestersBlocks) {
    const ReceiveCase& c = GetParam();
    const auto got = Receive(testersim::CutUpload(c.sent, CFG_OP_UPLOAD_CURRENT));
    EXPECT_EQ(got->completions, 1);
    EXPECT_EQ(got->damage, 0);
    // Both sides are sorted, so this settles which records arrive and with what bytes, but not
    // their order in the image.
    EXPECT_EQ(Sorted(RecordsOf(got->image)), Sorted(c.expected));
    int length = 0;
    const BYTE* info = got->image.GetData(&length);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Bytes(info, info + length), kDeviceInfo);
    CStringA text;
    ASSERT_TRUE(got->image.GetText(text));
    EXPECT_STREQ(text, "-");
}

INSTANTIATE_TEST_SUITE_P(Configurations, ReceiverTable, testing::ValuesIn(kReceiveCases), CaseName());

// One table entry sent as a record of its own, with the entry's index in the instance byte.
Bytes Sub(WORD id, BYTE index, size_t bytes) {
    return testersim::MakeConfigRecord(id, index, Payload(bytes, id + index));
}
// A slice of a longer record, wrapped for transport. The instance byte carries the piece number,
// which starts at 1; piece 0 is one of the damage cases.
Bytes Piece(BYTE number, const Bytes& bytes) {
    return testersim::MakeConfigRecord(CONFIG_PIECE_BLOCK, number, bytes);
}

TEST(Receiver, PartialTablesAndEmptyLastPacket) {
    // Entries 0 and 1 of block 146 alone add nothing; a last packet without
    // records still completes the image.
    const auto got = Receive({PacketOf({Sub(146, 0, 17), Sub(146, 1, 17)}, 0), PacketOf({})});
    EXPECT_EQ(got->completions, 1);
    EXPECT_EQ(got->damage, 0);
    EXPECT_EQ(got->image.GetRecordCount(), 0);
    EXPECT_NE(got->image.GetData(nullptr), nullptr);
    // Packets of other operations are not taken.
    const auto other = Receive({PacketOf({Record(1, 0, 10)}, 1, CFG_OP_DOWNLOAD)});
    // The packet has its last flag set, so the operation byte alone keeps it from completing the
    // image.
    EXPECT_EQ(other->completions, 0);
    EXPECT_EQ(other->image.GetRecordCount(), 0);
}

// Three entries give instance byte 30 in the table above, so an entry adds 10. Of the 30 sent
// here, 25 bring it to 250; a 26th would need 260, which a byte cannot hold. The surplus is left
// out without counting as damage, and the record keeps its size of 6305.
TEST(Receiver, Block251KeepsWhatItsInstanceByteCanCount) {
    std::vector<Bytes> packets;
    for (int i = 0; i < 30; ++i)
        packets.push_back(PacketOf({Sub(251, 0, 210)}, 0));
    packets.push_back(PacketOf({}));
    const auto got = Receive(packets);
    const std::vector<Bytes> records = RecordsOf(got->image);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size(), 6305u);
    EXPECT_EQ(records[0][4], 250);
    EXPECT_EQ(got->damage, 0);
}

struct DamageCase {
    const char* name;
    std::vector<Bytes> packets;
    std::vector<Bytes> kept; // records that still reach the image
};

// The record is taken by value, so the caller's copy stays intact. At offset 0 the word replaced
// is the record's length.
Bytes WithWord(Bytes rec, size_t at, WORD value) {
    PutConfigWord(rec.data() + at, value);
    return rec;
}

const Bytes kLong = Record(104, 0, 600);
// Each case breaks one rule of the format: block 146 takes indices 0 to 2, an entry of block 167
// has 55 bytes and not 54, and a joined record must reach its own length word, where 267 + 133 =
// 400 bytes fall short of 600. Intact records sent beside a damaged one are still expected in the
// image.
const DamageCase kDamageCases[] = {
    {"a length word under 5",
     {PacketOf({Record(1, 0, 10), WithWord(Record(2, 0, 10), 0, 3)})},
     {Record(1, 0, 10)}},
    {"a record running past the packet",
     {PacketOf({Record(1, 0, 200), WithWord(Record(2, 0, 60), 0, 90)})},
     {Record(1, 0, 200)}},
    {"an entry index beyond its block", {PacketOf({Sub(146, 3, 17)})}, {}},
    {"a second part of 171 beyond entry 5", {PacketOf({Sub(172, 6, 171)})}, {}},
    {"a sub-record of the wrong length", {PacketOf({Sub(167, 0, 54), Sub(184, 0, 121)})}, {}},
    {"piece number 0", {PacketOf({Piece(0, Bytes(kLong.begin(), kLong.begin() + 100))})}, {}},
    {"a piece past the joining area",
     {PacketOf({Piece(1, Bytes(kLong.begin(), kLong.begin() + 267))}, 0),
      PacketOf({Piece(250, Bytes(100, 1))})},
     {}},
    {"a joined record shorter than its length word",
     {PacketOf({Piece(1, Bytes(kLong.begin(), kLong.begin() + 267))}, 0),
      PacketOf({Piece(2, Bytes(kLong.begin() + 267, kLong.begin() + 400))})},
     {}},
    {"a long record whose last piece never came",
     {PacketOf({Piece(1, Bytes(kLong.begin(), kLong.begin() + 267))}, 0), PacketOf({Record(3, 0, 10)})},
     {Record(3, 0, 10)}},
    {"an entry record of the wrong size",
     {PacketOf({Piece(1, testersim::MakeConfigRecord(264, 0, Payload(100, 1)))})},
     {}},
};

class ReceiverDamage : public testing::TestWithParam<DamageCase> {};

// Damage does not hold up completion: the last packet still finishes the image. The count is
// checked as at least 1, since a case may hold more than one bad record and the exact number is
// left open.
TEST_P(ReceiverDamage, IsDroppedAndCounted) {
    const DamageCase& c = GetParam();
    const auto got = Receive(c.packets);
    EXPECT_EQ(got->completions, 1);
    EXPECT_GE(got->damage, 1);
    EXPECT_EQ(Sorted(RecordsOf(got->image)), Sorted(c.kept));
}

INSTANTIATE_TEST_SUITE_P(Packets, ReceiverDamage, testing::ValuesIn(kDamageCases), CaseName());

// Lists keep their limits when a tester sends far more than a record holds.
TEST(Receiver, ListsStopWhereTheirRecordWouldOverflow) {
    std::vector<Bytes> packets;
    // 300 entries are more than the record's 16-bit length can cover. With 292 bytes per entry,
    // 224 give 5 + 224 * 292 = 65413, while 225 would give 65705, above 65535. Byte 4 of the
    // finished record holds the number of entries kept.
    for (int i = 0; i < 300; ++i)
        packets.push_back(PacketOf({Sub(243, 255, 120)}, 0));
    packets.push_back(PacketOf({}));
    const auto got = Receive(packets);
    const std::vector<Bytes> records = RecordsOf(got->image);
    ASSERT_EQ(records.size(), 1u);
    const size_t n = records[0][4];
    EXPECT_EQ(records[0].size(), 5 + n * 292);
    EXPECT_LE(5 + n * 292, 0xFFFFu);
    EXPECT_EQ(n, (0xFFFFu - 5) / 292);
}

} // namespace

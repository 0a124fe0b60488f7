// The packer's packets, joined back by the simulated tester's own code.
#include "config_records.h"
#include "zodovcommxfer.h"
#include "zodovloadconf.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace xfertest;

namespace {

// Keeps the raw packets beside what the tester's code joins from them, so a test can check the
// packet layout and the arriving records from one run.
struct Packed {
    BOOL result = 0;
    CConfigPacketQueue queue;
    testersim::ConfigJoin join;
};

// Without a map no record is held back by a selection. The join also runs when BuildPackets fails,
// so a test has to look at `result` before it relies on the joined records.
Packed Pack(const std::vector<Bytes>& records, const CHxcfgSelection* map = nullptr) {
    CHxcfgConfigWrap config;
    Fill(config, records);
    Packed out;
    CZodovLoadConf packer;
    out.result = packer.BuildPackets(nullptr, config, map, out.queue, 1, CFG_OP_DOWNLOAD);
    out.join = testersim::JoinDownload(ToBytes(out.queue));
    return out;
}

struct PackCase {
    const char* name;
    std::vector<Bytes> records;
    std::vector<Bytes> arrives; // what the tester joins
};

// kProfiles5 lists profile 5 and kProfiles3 does not. A 258 record with instance 5 therefore
// arrives beside the first and is left out beside the second.
const Bytes kProfiles5 = testersim::MakeConfigRecord(256, 0, {1, 1, 5, 1, 2, 0, 9, 1});
const Bytes kProfiles3 = testersim::MakeConfigRecord(256, 0, {1, 1, 3, 1, 0, 0});
const Bytes kProfile5 = Record(258, 5, 40);

// The numbers of a TableRecord are id, instance, full record length, entry size and entries
// filled: 56 is 5 + 3 * 17. For 146, 167, 170 and 171 the entries are the instance plus one, while
// for 185, 247, 264 and 274 they equal the instance. In the 213 row the instance byte 200 asks for
// more than the two entries present, so the record arrives with instance 1 and its full length of
// 715, which is 5 + 10 * 71.
const PackCase kPackCases[] = {
    {"records of 267, 268 and 269 bytes",
     {Record(100, 0, 267), Record(101, 0, 268), Record(102, 0, 269)},
     {Record(100, 0, 267), Record(101, 0, 268), Record(102, 0, 269)}},
    {"a long record and small ones",
     {Record(3, 0, 20), Record(104, 1, 1000), Record(4, 0, 30)},
     {Record(3, 0, 20), Record(104, 1, 1000), Record(4, 0, 30)}},
    {"three-entry tables",
     {TableRecord(146, 2, 56, 17, 3), TableRecord(170, 2, 701, 232, 3)},
     {TableRecord(146, 2, 56, 17, 3), TableRecord(170, 2, 701, 232, 3)}},
    {"block 167 with instance 0 sends one entry",
     {TableRecord(167, 0, 555, 55, 1)},
     {TableRecord(167, 0, 555, 55, 1)}},
    {"block 167 with instance 9 sends ten",
     {TableRecord(167, 9, 555, 55, 10)},
     {TableRecord(167, 9, 555, 55, 10)}},
    {"block 251 with instance 30 sends three",
     {TableRecord(251, 30, 6305, 210, 3)},
     {TableRecord(251, 30, 6305, 210, 3)}},
    {"two-part tables",
     {TableRecord(171, 5, 1751, 291, 6), TableRecord(185, 2, 5 + 2 * 291, 291, 2),
      TableRecord(247, 1, 5 + 292, 292, 1)},
     {TableRecord(171, 5, 1751, 291, 6), TableRecord(185, 2, 5 + 2 * 291, 291, 2),
      TableRecord(247, 1, 5 + 292, 292, 1)}},
    {"entry records in pieces",
     {TableRecord(264, 2, 5 + 2 * 308, 308, 2), TableRecord(274, 1, 5 + 323, 323, 1)},
     {TableRecord(264, 2, 5 + 2 * 308, 308, 2), TableRecord(274, 1, 5 + 323, 323, 1)}},
    {"an instance byte beyond the payload sends what is there",
     {TableRecord(213, 200, 5 + 2 * 71, 71, 2)},
     {TableRecord(213, 1, 715, 71, 2)}},
    {"255, 278, 257 and 204 are never sent",
     {Record(255, 0, 12), Record(278, 0, 9), Record(257, 0, 9), Record(204, 0, 9), Record(5, 0, 9)},
     {Record(5, 0, 9)}},
    {"258 of a profile 256 lists", {kProfiles5, kProfile5}, {kProfiles5, kProfile5}},
    {"258 of a profile 256 does not list", {kProfiles3, kProfile5}, {kProfiles3}},
};

class PackerTable : public testing::TestWithParam<PackCase> {};

TEST_P(PackerTable, TesterJoinsWhatWasSent) {
    const PackCase& c = GetParam();
    const Packed packed = Pack(c.records);
    ASSERT_TRUE(packed.result);
    EXPECT_FALSE(packed.join.damaged);
    EXPECT_EQ(packed.join.lastFlags, 1);
    // The end is marked in one of two ways: the last packet has bLast set and there is no closing
    // data, or a closing packet with bLast 0 comes behind the data. Both together would give 2 and
    // neither would give 0.
    EXPECT_EQ(packed.queue.back().bLast + (packed.join.closing.empty() ? 0 : 1), 1);
    // Sorted on both sides, because the packer may send records in another order than the
    // configuration holds them.
    EXPECT_EQ(Sorted(packed.join.records), Sorted(c.arrives));
    for (const ZODOV_CONFIG_TYPE& p : packed.queue) {
        EXPECT_EQ(p.bMarker, 0xFF);
        EXPECT_TRUE(p.bOperation == CFG_OP_CLOSE || p.bOperation == CFG_OP_DOWNLOAD);
    }
}

INSTANTIATE_TEST_SUITE_P(Configurations, PackerTable, testing::ValuesIn(kPackCases), CaseName());

// The record lengths that fill a packet, and the pieces of a long one.
TEST(Packer, PacketBoundaries) {
    const Packed packed =
        Pack({Record(100, 0, 267), Record(101, 0, 268), Record(102, 0, 269), Record(3, 0, 10)});
    ASSERT_GE(packed.queue.size(), 4u);
    auto firstLength = [&](size_t i, size_t at = 0) { return LeWord(packed.queue[i].abData + at); };
    EXPECT_EQ(firstLength(0), 267);
    // A zero length word behind the 267 bytes ends the packet's records; the 268-byte record had
    // to start a packet of its own.
    EXPECT_EQ(firstLength(0, 267), 0);
    EXPECT_EQ(firstLength(1), 268);
    EXPECT_EQ(firstLength(2), 272); // piece 1: 267 bytes of the record
    EXPECT_EQ(LeWord(packed.queue[2].abData + 2), CONFIG_PIECE_BLOCK);
    EXPECT_EQ(packed.queue[2].abData[4], 1);
    EXPECT_EQ(firstLength(3), 7); // piece 2: the last 2 bytes
    EXPECT_EQ(packed.queue[3].abData[4], 2);
    // Small records share a packet while they stay below the fill limit.
    const Packed small = Pack({Record(1, 0, 100), Record(2, 0, 100), Record(3, 0, 67)});
    // 100 + 100 + 67 is 267 bytes and fits in one packet. One byte more, 268 in the next check,
    // starts a second packet.
    ASSERT_EQ(small.queue.size(), 1u);
    EXPECT_EQ(small.queue[0].bLast, 1);
    const Packed full = Pack({Record(1, 0, 100), Record(2, 0, 100), Record(3, 0, 68)});
    EXPECT_EQ(full.queue.size(), 2u);
}

TEST(Packer, Block255GoesInTheClosingPacket) {
    const Bytes block255 = Record(255, 7, 12);
    const Packed packed = Pack({Record(1, 0, 20), block255});
    ASSERT_FALSE(packed.queue.empty());
    const ZODOV_CONFIG_TYPE& closing = packed.queue.back();
    EXPECT_EQ(closing.bOperation, CFG_OP_CLOSE);
    EXPECT_EQ(closing.bLast, 0);
    // The closing packet carries the record from its instance byte on, offsets 4 to 11, so a
    // record needs at least 12 bytes. The 9-byte one below has just 5 bytes from there.
    EXPECT_EQ(Bytes(closing.abData, closing.abData + 8), Bytes(block255.begin() + 4, block255.begin() + 12));
    // A block 255 too short to hold the 8 bytes gives no closing packet.
    const Packed shortOne = Pack({Record(1, 0, 20), Record(255, 7, 9)});
    EXPECT_NE(shortOne.queue.back().bOperation, CFG_OP_CLOSE);
}

TEST(Packer, MapExcludingEverythingSendsNothing) {
    const std::vector<Bytes> records = {Record(1, 0, 20), Record(149, 3, 20)};
    CHxcfgSelection map;
    // The map names what is left out. Block 1 is excluded although the instances differ, 9 against
    // 0; for 149 they have to agree, as they do here with 3.
    Fill(map, {Record(1, 9, 8), Record(149, 3, 8)});
    qx::testkit::MessageBoxSeen box;
    // Has to be set up before Pack, because the packer shows its message box during the call and
    // the answer must be waiting.
    qx::testkit::AnswerMessageBox(IDOK, &box);
    const Packed packed = Pack(records, &map);
    EXPECT_FALSE(packed.result);
    EXPECT_TRUE(packed.queue.empty());
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, u"No hay nada seleccionado para escribir en el ZODOV.");
    EXPECT_EQ(box.caption, u"Enviar configuración a ZODOV");
    // A map that leaves one record sends that one.
    CHxcfgSelection partial;
    // Instance 2 does not match the block's 3, so this map excludes nothing and both records
    // arrive.
    Fill(partial, {Record(149, 2, 8)});
    const Packed some = Pack(records, &partial);
    EXPECT_EQ(Sorted(some.join.records), Sorted(records));
}

TEST(Packer, CountsEveryUnknownRecord) {
    CHxcfgConfigWrap config;
    // Three of the six records belong to container 165, with sub-block ids 116 and 3 and one of
    // six bytes, whose single payload byte is too short for a two-byte id. The count needs the
    // configuration alone; nothing is packed.
    Fill(config, {Record(6, 0, 10), Record(2, 0, 10), Record(322, 0, 10),
                  testersim::MakeConfigRecord(165, 0, {116, 0, 1}),
                  testersim::MakeConfigRecord(165, 0, {3, 0, 1}), Record(165, 0, 6)});
    EXPECT_EQ(CZodovLoadConf::CountUnlistedBlocks(config), 4);
}

TEST(Packer, SequenceRunsFrom1To254) {
    CZodovCommXfer link(0x01000111, 1);
    // A new link starts at 1 and steps by one up to 254. The call after that gives 1 again, so
    // neither 255 nor 0 turns up in the sequence.
    for (int expected = 1; expected <= 254; ++expected)
        ASSERT_EQ(link.NextSequence(), expected);
    EXPECT_EQ(link.NextSequence(), 1);
}

} // namespace

/*
 * Tests which records a selection map excludes and how the map travels to and from its file.
 * Record and MapFile build the expected bytes by hand, independently of the class, so a round trip
 * is compared with a known layout. The fixture gives each test its own temporary folder; maps come
 * either from a file written there or from Fill, which adds records in memory. Excluded then asks
 * the map about one candidate record.
 */
#include "cfgselectionmap.h"

#include "byte_builders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using commontest::Bytes;
using commontest::Put16;
using commontest::Put32;

// A record; profile containers carry their sub-block id in front of the rest.
Bytes Record(WORD id, BYTE instance, int subBlock = -1, size_t extra = 3) {
    // Record(165, 2, 7) has a payload of 2 + 3 bytes and so a length of 10: 0A 00, A5 00, 02, 07
    // 00, 30 31 32. A subBlock of -1 leaves the two id bytes out.
    Bytes r;
    size_t payload = (subBlock >= 0 ? 2 : 0) + extra;
    Put16(r, (WORD)(5 + payload));
    Put16(r, id);
    r.push_back(instance);
    if (subBlock >= 0) Put16(r, (WORD)subBlock);
    for (size_t i = 0; i < extra; ++i)
        r.push_back((BYTE)(0x30 + i));
    return r;
}

// A map file: text item "-" and the records, as the selection dialog writes it.
Bytes MapFile(const std::vector<Bytes>& records) {
    Bytes items;
    Put16(items, 2);
    items.push_back('-');
    items.push_back(0);
    DWORD listOff = 0;
    if (!records.empty()) {
        // The text item takes four bytes (length 2, '-', NUL) from body offset 25, so the list
        // starts at 29. Without records the offset stays 0, which means no list.
        listOff = 25 + (DWORD)items.size();
        Put16(items, (WORD)records.size());
        for (const Bytes& r : records)
            items.insert(items.end(), r.begin(), r.end());
    }
    Bytes f;
    Put16(f, 42);
    Put32(f, 0x00030000);
    char field[36] = {};
    // The field is zero-filled first, so the 35 characters of the type keep a NUL behind them.
    memcpy(field, CHxcfgSelection::kFileType, strlen(CHxcfgSelection::kFileType));
    f.insert(f.end(), field, field + 36);
    Put32(f, 25 + (DWORD)items.size());
    f.push_back(0);
    Put32(f, 0);
    Put32(f, 25);
    Put32(f, listOff);
    f.resize(f.size() + 12, 0);
    f.insert(f.end(), items.begin(), items.end());
    return f;
}

class SelectionMap : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/cfgselXXXXXX";
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string Write(const char* name, const Bytes& bytes) const {
        std::string p = dir_ + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a test opens the path.
        std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), bytes.size());
        return p;
    }
    static Bytes Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A map holding the records, built in memory.
    static void Fill(CHxcfgSelection& map, const std::vector<Bytes>& records) {
        Bytes all;
        for (const Bytes& r : records)
            all.insert(all.end(), r.begin(), r.end());
        // A failed ASSERT in a helper leaves only the helper; the calling test would go on with an
        // unfilled map.
        ASSERT_TRUE(map.AddRecords(all.data(), (int)records.size()));
    }
    static bool Excluded(const CHxcfgSelection& map, const Bytes& record) {
        return map.Excludes(record.data(), record.size());
    }

    std::string dir_;
};

TEST_F(SelectionMap, FileRoundTrip) {
    // The three shapes are a record with a sub-block id, one with payload only, and one that is
    // just its five header bytes.
    std::vector<Bytes> records = {Record(165, 2, 7), Record(258, 0), Record(300, 1, -1, 0)};
    Bytes original = MapFile(records);
    std::string in = Write("map.cmf", original);

    CHxcfgSelection map;
    ASSERT_TRUE(map.Load(in.c_str()));
    EXPECT_EQ(map.GetRecordCount(), 3);
    std::string out = dir_ + "/copy.cmf";
    ASSERT_TRUE(map.Save(out.c_str()));
    EXPECT_EQ(Read(out), original);

    // A new map built the way the selection dialog builds it saves the same.
    CHxcfgSelection fresh;
    EXPECT_EQ(strlen(fresh.GetFileType()), 35u);
    ASSERT_TRUE(fresh.SetText("-"));
    Fill(fresh, records);
    std::string made = dir_ + "/made.cmf";
    ASSERT_TRUE(fresh.Save(made.c_str()));
    EXPECT_EQ(Read(made), original);
}

TEST_F(SelectionMap, Matching) {
    CHxcfgSelection map;
    // The map's 258 carries instance 9 and its 100 instance 5, values the matching candidates
    // below do not have, so a hit there proves that the instance is ignored.
    Fill(map, {Record(165, 2, 7), Record(258, 9), Record(300, 1), Record(100, 5), Record(249, 1, 3)});

    struct Case {
        Bytes record;
        bool excluded;
        const char* what;
    } cases[] = {
        {Record(165, 2, 7), true, "the profile block named"},
        {Record(165, 2, 8), false, "another sub-block"},
        {Record(165, 3, 7), false, "another instance"},
        {Record(249, 1, 3), true, "profile container 249"},
        {Record(249, 1, 4), false, "profile container 249, other sub-block"},
        {Record(258, 0), true, "258 matches whatever the instance"},
        {Record(258, 200), true, "258 matches whatever the instance"},
        {Record(256, 0), true, "256 goes with 258"},
        {Record(300, 1), true, "instance block, same instance"},
        {Record(300, 2), false, "instance block, other instance"},
        {Record(100, 9), true, "other ids match by id alone"},
        {Record(101, 5), false, "id not in the map"},
        {Record(267, 0), false, "267 is not in the map"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Excluded(map, c.record), c.excluded) << c.what;

    // A map with 267 or 336 also takes 256 along, as 258 does above. 257 serves as the neighbour
    // that must stay.
    for (WORD partner : {267, 336}) {
        CHxcfgSelection m;
        Fill(m, {Record(partner, 4)});
        EXPECT_TRUE(Excluded(m, Record(256, 1))) << partner;
        EXPECT_FALSE(Excluded(m, Record(257, 1))) << partner;
    }

    CHxcfgSelection empty;
    EXPECT_FALSE(Excluded(empty, Record(100, 0)));
    EXPECT_FALSE(Excluded(empty, Record(256, 0)));
}

TEST_F(SelectionMap, ShortRecordsNeverReadPastTheirEnd) {
    CHxcfgSelection map;
    // Map records without an instance byte (300, 100) or without a
    // sub-block id (165).
    Bytes all = {4, 0, 0x2C, 0x01, 4, 0, 100, 0, 5, 0, 165, 0, 2};
    // Read as records, the bytes are 300 (0x012C) with length 4, 100 with length 4, and 165 with
    // length 5 and instance 2. Length 4 is the shortest the list walk accepts, so all three count.
    ASSERT_TRUE(map.AddRecords(all.data(), 3));
    ASSERT_EQ(map.GetRecordCount(), 3);

    EXPECT_FALSE(Excluded(map, Record(300, 1))) << "an instance block needs the instance";
    EXPECT_FALSE(Excluded(map, Record(300, 0)));
    EXPECT_TRUE(Excluded(map, Record(100, 7))) << "other ids need only the id";
    EXPECT_FALSE(Excluded(map, Record(165, 2, 0))) << "the map record has no sub-block id";

    // Candidates cut short: the record's own length and the bytes at hand
    // both bound the read.
    Bytes candidate = Record(165, 2, 7);
    // The sub-block id lies at offsets 5 and 6: six bytes cut it in half, and four end before the
    // instance.
    EXPECT_FALSE(map.Excludes(candidate.data(), 6));
    EXPECT_FALSE(map.Excludes(candidate.data(), 4));
    EXPECT_FALSE(map.Excludes(nullptr, 100));
    // Seven bytes are at hand, but the length field says 5, so the 7, 0 behind the instance is not
    // part of the record.
    Bytes claimsShort = {5, 0, 0xA5, 0, 2, 7, 0};
    EXPECT_FALSE(map.Excludes(claimsShort.data(), claimsShort.size()));
}

TEST_F(SelectionMap, DefaultMapOfAFolder) {
    Write("default.cmf", MapFile({Record(258, 0)}));
    CHxcfgSelection map;
    map.m_strName = u"mine";
    ASSERT_TRUE(map.LoadDefault(dir_.c_str()));
    EXPECT_TRUE(Excluded(map, Record(256, 0)));
    // A trailing slash must lead to the same file. One record, not two, shows that a load replaces
    // the earlier list.
    ASSERT_TRUE(map.LoadDefault((dir_ + "/").c_str()));
    EXPECT_EQ(map.GetRecordCount(), 1);

    // A damaged or missing default map leaves the map empty, never the one
    // loaded before.
    Bytes damaged = MapFile({Record(258, 0)});
    // The version word 0x00030000 lies at offsets 2 to 5 as 00 00 03 00, so byte 4 is the low byte
    // of its high half.
    damaged[4] = 5; // layout version 5
    Write("default.cmf", damaged);
    EXPECT_FALSE(map.LoadDefault(dir_.c_str()));
    EXPECT_EQ(map.GetRecordCount(), 0);
    EXPECT_FALSE(Excluded(map, Record(256, 0)));
    EXPECT_EQ(map.m_strName, CString(u"unknown"));

    // A good map is loaded again first; otherwise the count of 0 after the unlink would prove
    // nothing.
    Write("default.cmf", MapFile({Record(258, 0)}));
    ASSERT_TRUE(map.LoadDefault(dir_.c_str()));
    unlink((dir_ + "/default.cmf").c_str());
    EXPECT_FALSE(map.LoadDefault(dir_.c_str()));
    EXPECT_EQ(map.GetRecordCount(), 0);
}

} // namespace

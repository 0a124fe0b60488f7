// The protocol store's wire forms as the tester builds them: a protocol cut
// into frames with block identities and fragments, upload segments, and the
// script lines of the store.
#include "simprotocols.h"
#include "simscript.h"

#include <gtest/gtest.h>

namespace testersim {
namespace simprotocols_test {
namespace {

// Reads two bytes low byte first, so {0xD0, 0x07} gives 2000. The shift binds before the OR, and
// at + 1 must lie within b because nothing checks it.
uint16_t U16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// A version-5 container: one short record and one of 2000 bytes.
Bytes Container() {
    // The length in front counts its own two bytes and the two of the type: a body of 25 gives 29,
    // one of 1996 gives 2000. The expectations below are built on these sums.
    auto record = [](uint16_t type, size_t body) {
        Bytes r = {uint8_t(4 + body), uint8_t((4 + body) >> 8), uint8_t(type), uint8_t(type >> 8)};
        r.resize(4 + body, 0x5A);
        return r;
    };
    const Bytes a = record(153, 25), b = record(777, 1996);
    Bytes f = {42, 0, 0, 0, 3, 0};
    std::string name = "Tarvo GmbH Vorn.- Meas. Protocol V5";
    // Padding to a fixed 36 bytes keeps the fields that follow at the same offsets whatever the
    // text.
    name.resize(36, '\0');
    f.insert(f.end(), name.begin(), name.end());
    // Counts what follows the length field itself: 1 + 12 + 12 bytes, then the two of {2, 0}, then
    // both records, 2056 in all.
    const uint32_t body = uint32_t(25 + 2 + a.size() + b.size());
    for (int i = 0; i < 4; ++i)
        f.push_back(uint8_t(body >> (8 * i)));
    f.push_back(0);
    for (uint32_t v : {0u, 0u, 25u})
        for (int i = 0; i < 4; ++i)
            f.push_back(uint8_t(v >> (8 * i)));
    f.insert(f.end(), 12, 0);
    f.insert(f.end(), {2, 0});
    f.insert(f.end(), a.begin(), a.end());
    f.insert(f.end(), b.begin(), b.end());
    return f;
}

TEST(SimProtocols, AProtocolTravelsInFramesWithIdentitiesAndFragments) {
    // At 1000 bytes a frame the short record fits whole, while the one of 2000 has to be split
    // over all three frames.
    const std::vector<SimRecord> frames = CutProtocol(Container(), {.frameStream = 1000, .transferId = 9});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, 0xFD);
    EXPECT_EQ(frames[1].type, 0xFE);
    const Bytes& first = frames[0].data;
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), (Bytes{5, 0, 0, 0}));
    // The identity: {8, 15, body 15, transfer, sequence, more}.
    EXPECT_EQ(Bytes(first.begin() + 4, first.begin() + 12), (Bytes{8, 0, 15, 0, 15, 9, 0, 1}));
    EXPECT_EQ(U16(first, 12), 29) << "the short record as it stands";
    EXPECT_EQ(U16(first, 14), 153);
    // Offset 41 is 4 leading bytes, 8 of identity and the 29 of the short record. The 868 are 5
    // bytes of fragment head (length, type, part) and 863 of the record.
    EXPECT_EQ(U16(first, 41), 868) << "a full fragment";
    EXPECT_EQ(U16(first, 43), 107);
    EXPECT_EQ(first[45], 1) << "part 1";
    EXPECT_EQ(U16(first, 46), 2000) << "the joined record's length leads part 1";
    EXPECT_EQ(first.size(), 4 + 8 + 29 + 868 + 2u) << "two trailing bytes in version 5";
    // Only the first frame has the 4 bytes in front, so the identity starts at 0 here and its last
    // byte is at 7, not 11.
    EXPECT_EQ(frames[2].data[7], 0) << "the last frame says no more follow";
    EXPECT_EQ(frames[2].data[6], 2);
    // What two full fragments leave of the record: 2000 - 1726 = 274, and 5 for the head.
    EXPECT_EQ(U16(frames[2].data, 8), 5 + 2000 - 2 * 863);
}

// An older protocol file (the addresses, then its image) is stored too and
// travels as its image: the first block's sub-type is the image's layout.
TEST(SimProtocols, AnOlderProtocolFileTravelsAsItsImage) {
    Bytes image = {4, 2, 0, 0};
    for (int i = 0; i < 500; ++i)
        image.insert(image.end(), {3, 1, 1, 1, 1});
    image.push_back(0);
    // The image starts after these 320 bytes, which must not appear in what is sent.
    Bytes file(320, 0);
    file.insert(file.end(), image.begin(), image.end());
    StoredProtocol p;
    ASSERT_TRUE(StoredProtocol::FromHmp(file, "Old", 4, &p));
    // The image is 4 + 2500 + 1 = 2505 bytes, hence two full blocks and a rest.
    const std::vector<SimRecord> blocks = CutProtocol(file, {.frameStream = 1000});
    ASSERT_EQ(blocks.size(), 3u);
    Bytes sent;
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].type, i == 0 ? 0xFD : 0xFE);
        EXPECT_TRUE(blocks[i].measProt);
        sent.insert(sent.end(), blocks[i].data.begin(), blocks[i].data.end());
    }
    EXPECT_EQ(sent, image);
    // Neither a container nor an older image: refused.
    for (const Bytes& other : {Bytes(330, 0), Bytes(100, 4), Bytes{42, 0, 0, 0, 3, 0, 'x'}}) {
        // In turn: long enough but with a zero layout, shorter than the 320 bytes in front of an
        // image, and a container that breaks off after its first bytes.
        Bytes withLayout = other;
        EXPECT_FALSE(StoredProtocol::FromHmp(withLayout, "No", 5, &p)) << other.size();
    }
}

TEST(SimProtocols, UploadSegmentsCarryTheFileAndCanLoseOne) {
    Bytes file(600);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i);
    auto segments = UploadSegments(file, {.nominal = 255, .kind = 4, .target = 2});
    // 600 bytes at 255 each make 255, 255 and 90.
    ASSERT_EQ(segments.size(), 3u);
    const Bytes& last = segments[2].data;
    // The last segment keeps full size for its 90 bytes: 18 in front, 255 of room, 2 behind. That
    // is why kind and target stay at 273 and 274.
    EXPECT_EQ(last.size(), 275u);
    EXPECT_EQ(last[12], 2) << "index";
    EXPECT_EQ(U16(last, 8), 600);
    EXPECT_EQ(last[17], 90);
    // The first byte carried is the file's byte 510, which the fill pattern wraps to 254.
    EXPECT_EQ(last[18], uint8_t(510));
    EXPECT_EQ(last[273], 4);
    EXPECT_EQ(last[274], 2);
    // Drop counts from 0 and the others keep their index, so the gap shows: the second segment
    // returned still says 2.
    segments = UploadSegments(file, {.nominal = 255, .drop = 1});
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].data[12], 2);
}

TEST(SimProtocols, ScriptLinesOfTheStore) {
    TesterSim sim;
    ScriptRunner runner(sim);
    std::string error;
    // Check only parses, so the simulator needs no terminal here. A name may hold spaces, and
    // mp-fault may stand without options.
    EXPECT_TRUE(runner.Check("mp-store a.hmp Mesure un number=4\nmp-capacity 20\nmp-fault layout=3 count=9 "
                             "cut=40 namelen=200 refuse-load=1 refuse-delete=0 refuse-rename=2 stream=4\n"
                             "mp-fault\nmp-send 4\nexpect-mp 5 count=3 timeout=100\n"
                             "upload f.bin nominal=100 kind=1 target=0 drop=2 clock=7\n",
                             &error))
        << error;
    // Refused in turn for an unknown option, a segment size of zero and a missing protocol name.
    EXPECT_FALSE(runner.Check("mp-fault silent=2\n", &error));
    EXPECT_FALSE(runner.Check("upload f.bin nominal=0\n", &error));
    EXPECT_FALSE(runner.Check("mp-store a.hmp\n", &error));
}

} // namespace
} // namespace simprotocols_test
} // namespace testersim

/*
 * Feeds hand-built byte images to the old protocol reader, as whole files and as received blocks,
 * and checks which blocks it keeps, which state it ends in and which records a CHmp5 built from it
 * holds. Block makes the single pieces, and OldFile puts the address lines in front of them. Beeps
 * and messages are recorded in global lists, so a test empties them before it counts. A received
 * transfer has to begin with SetFirstBlock; AddBlock is refused before that and again once the
 * protocol is complete.
 */
#include "hmp5.h"
#include "measprot.h"
#include "mphost.h"

#include "mptest_util.h"

#include <cstring>

using namespace mptest;

namespace measprot_test {

namespace {

// Passes the length along, so a zero inside the text does not cut it.
std::string U8(const CString& s) {
    return qx::ToUtf8(std::u16string_view(s.GetString(), size_t(s.GetLength())));
}

// A block of the version-4 layout: type byte, then filler up to its size.
Bytes Block(BYTE type, size_t size, BYTE fill) {
    Bytes b(size, fill);
    b[0] = type;
    return b;
}

// Old protocol file: four customer and four installer lines, then the image.
Bytes OldFile(const Bytes& image, const char* customer1 = "Customer 1",
              const char* installer1 = "Installer 1") {
    // The zeros end each line and leave the unset ones empty. Fields are 40 bytes apart: the
    // second customer line is at 40, the first installer line at 160 and the fourth at 160 + 3 *
    // 40 = 280.
    Bytes f(320, 0);
    // Copied without a terminator, so a text of 40 characters fills its field right up to the next
    // one. A longer text would run into the second line.
    memcpy(f.data(), customer1, strlen(customer1));
    memcpy(f.data() + 40, "C2", 2);
    memcpy(f.data() + 160, installer1, strlen(installer1));
    memcpy(f.data() + 280, "I4", 2);
    Append(f, image);
    return f;
}

// Collects the messages shown while it lives.
struct MessageRecorder {
    static std::vector<std::string>& Shown() {
        // Show is a static function handed over as a callback and has no object to store into, so
        // the list is shared by all recorders.
        static std::vector<std::string> shown;
        return shown;
    }
    static void Show(const CString& text) { Shown().push_back(U8(text)); }
    // Returns the names it was asked for, which lets a test see the section and entry a value was
    // read from.
    static CString Profile(LPCWSTR section, LPCWSTR entry) {
        return CString(section) + u"/" + CString(entry);
    }
    MessageRecorder() {
        // Emptied before the callbacks are installed, so a test sees only its own messages. The
        // previous services are put back by the destructor.
        Shown().clear();
        old = MpSetHostServices({Show, Profile});
    }
    ~MessageRecorder() { MpSetHostServices(old); }
    MpHostServices old;
};

// Taking the beeps also empties the record, so each call counts only those since the last one; a
// call with its result unused just discards them.
size_t Beeps() {
    return qx::TakeRecordedBeeps().size();
}

} // namespace

TEST(MeasureProtocol, Version4FileAndItsConversion) {
    Beeps();
    Bytes image = {4, 7, 1, 2};
    Append(image, Block(1, 6, 0x11));
    Append(image, Block(3, 5, 0x31));
    Append(image, Block(3, 5, 0x32)); // the first one is kept
    Append(image, Block(21, 55, 0x41));
    Append(image, Block(21, 55, 0x42)); // a later one replaces it
    Append(image, Block(45, 79, 0x51));
    Append(image, Block(45, 79, 0x52));
    // Both types share one run of four slots: the three blocks of type 51 take slots 0 to 2 of
    // m_apStatistic, the first of type 62 takes slot 3 of m_apStatistic02, and the second finds no
    // slot.
    for (BYTE t : {51, 51, 51, 62, 62})
        Append(image, Block(t, 54, BYTE(t)));
    Append(image, Block(15, 4, 0)); // identity: more flag 0
    image.push_back(0);             // the end: what follows is ignored
    Append(image, Block(2, 53, 0x77));
    Bytes file = OldFile(image);

    CMeasureProtocol p;
    p.ParseFile(file.data(), int(file.size()));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    EXPECT_TRUE(p.HasHeader());
    EXPECT_EQ(U8(p.m_strCustomer[0]), "Customer 1");
    EXPECT_EQ(U8(p.m_strCustomer[1]), "C2");
    EXPECT_EQ(U8(p.m_strInstaller[0]), "Installer 1");
    EXPECT_EQ(U8(p.m_strInstaller[3]), "I4");
    EXPECT_EQ(p.GetBlock(3)[1], 0x31);
    EXPECT_EQ(p.GetBlock(21)[1], 0x42);
    EXPECT_EQ(p.GetBlock(2), nullptr);
    EXPECT_EQ(p.m_nHops, 2);
    EXPECT_EQ(p.m_nStatistics, 4) << "the fifth statistics block is skipped";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(p.m_apStatistic[i], nullptr);
    EXPECT_EQ(p.m_apStatistic[3], nullptr);
    EXPECT_EQ(p.m_apStatistic02[2], nullptr);
    EXPECT_NE(p.m_apStatistic02[3], nullptr);
    EXPECT_EQ(p.m_pRest, nullptr);
    EXPECT_EQ(Beeps(), 0u);

    CHmp5 h(p);
    EXPECT_EQ(h.GetState(), CHmp5::STATE_COMPLETE);
    EXPECT_EQ(h.GetVersion(), 5);
    // The block starts at record byte 4 with its type, so byte 5 is the first one that tells two
    // blocks of the same type apart.
    std::vector<std::pair<WORD, BYTE>> got; // type and the block's second byte
    const BYTE* r = nullptr;
    for (int i = 0; i < h.GetRecordCount(); ++i) {
        // A null pointer starts the walk at the first record.
        r = h.NextRecord(r);
        got.push_back({GetW(r + 2), r[5]});
    }
    // The two address records come first, then the blocks by ascending type. The identity block 15
    // gets no record, and type 62 appears once because its second block was skipped.
    std::vector<std::pair<WORD, BYTE>> expected = {
        {265, 0},   {266, 0}, {1, 0x11}, {3, 0x31}, {21, 0x42}, {45, 0x51},
        {45, 0x52}, {51, 51}, {51, 51},  {51, 51},  {62, 62},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.FindRecord(265, 0) + 6)), "Customer 1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.FindRecord(266, 0) + 198)), "I4");
    const BYTE* date = h.FindRecord(1, 0);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(GetW(date), 10) << "block size + 4";
    EXPECT_EQ(date[4], 1) << "the block's type byte comes first";
}

TEST(MeasureProtocol, UnknownTypesKeepTheRest) {
    Beeps();
    // The reader has no block size for these types and so cannot find the next block. It keeps
    // everything from the type byte on as one rest, beeps once and still ends as complete.
    for (BYTE t : {9, 64, 65, 76, 255}) {
        Bytes image = {4, 1, 0, 0};
        Append(image, Block(3, 5, 0x31));
        Bytes rest = {t, 1, 2, 3, 4, 5};
        Append(image, rest);
        Bytes file = OldFile(image);
        CMeasureProtocol p;
        p.ParseFile(file.data(), int(file.size()));
        EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE) << int(t);
        ASSERT_EQ(p.m_nRestLength, 6) << int(t);
        EXPECT_EQ(Bytes(p.m_pRest, p.m_pRest + 6), rest);
        EXPECT_EQ(Beeps(), 1u);
        CHmp5 h(p);
        const BYTE* r = h.FindRecord(t, 0);
        ASSERT_NE(r, nullptr) << int(t);
        // The rest becomes a record under the unknown type: 4 header bytes and the 6 bytes of the
        // rest, type byte included.
        EXPECT_EQ(Bytes(r + 4, r + GetW(r)), rest);
    }
}

TEST(MeasureProtocol, BlocksPastTheImageAreNotStored) {
    Beeps();
    Bytes image = {4, 1, 0, 0};
    Append(image, Block(3, 5, 0x31));
    Append(image, Block(14, 100, 0x41)); // needs 252 bytes
    Bytes file = OldFile(image);
    CMeasureProtocol p;
    p.ParseFile(file.data(), int(file.size()));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    EXPECT_NE(p.GetBlock(3), nullptr);
    EXPECT_EQ(p.GetBlock(14), nullptr);
    EXPECT_EQ(Beeps(), 1u);

    // Cut anywhere: never a block that is not all there.
    Bytes full = {4, 1, 0, 0};
    // The blocks add up to 878 bytes with the header, so the loop below tries every length from 0
    // to 878, and cuts fall inside each block as well as between them.
    for (BYTE t : {1, 2, 14, 45, 51, 63, 15})
        Append(full, Block(t,
                           t == 15   ? 4
                           : t == 1  ? 6
                           : t == 2  ? 53
                           : t == 14 ? 252
                           : t == 45 ? 79
                           : t == 51 ? 54
                                     : 426,
                           t));
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        Bytes f = OldFile(Bytes(full.begin(), full.begin() + long(cut)));
        CMeasureProtocol q;
        q.ParseFile(f.data(), int(f.size()));
        for (int t = 1; t < CMeasureProtocol::kTypeCount; ++t)
            if (const BYTE* b = q.GetBlock(t)) {
                ASSERT_GE(b, q.m_pHeader);
                // The size comes from the type table, so a stored block must lie in the buffer
                // with its full nominal size and not just with its first byte.
                ASSERT_LE(b + q.m_aTypes[t].wSize, q.m_pHeader + q.m_nHeaderLength) << cut;
            }
        // No result is checked; the conversion just has to get through whatever the cut left.
        CHmp5 h(q);
    }
    // The number of beeps depends on the cuts, so they are dropped here and not carried into the
    // next test.
    Beeps();
}

TEST(MeasureProtocol, OldFileLayouts) {
    MessageRecorder messages;
    // 733 bytes with version 2: a first block of 162 and a second of 251 bytes.
    Bytes v2 = {2, 5, 0, 0};
    // 320 + 413 = 733 bytes, and 413 = 162 + 251.
    v2.resize(413, 0);
    v2[77] = 3; // three services
    Bytes file = OldFile(v2);
    ASSERT_EQ(file.size(), 733u);
    CMeasureProtocol p;
    p.ParseFile(file.data(), int(file.size()));
    ASSERT_EQ(p.m_aBuffers.size(), 2u);
    EXPECT_EQ(p.m_aBuffers[0].nSize, 162);
    EXPECT_EQ(p.m_aBuffers[1].nSize, 251);
    EXPECT_EQ(p.m_nSecondBlockLength, 251);
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    EXPECT_EQ(p.GetDataLength(), 413);
    EXPECT_EQ(p.m_pDate, p.m_pHeader + 4);
    // With three services the features are at 84, which fits two bytes for each behind the count
    // in byte 77. The fields after them move with that count.
    EXPECT_EQ(p.m_pFeatures, p.m_pHeader + 84);
    EXPECT_EQ(p.m_pBertTest, p.m_pHeader + 85);
    EXPECT_EQ(p.m_pX31Test, p.m_pHeader + 120);
    // The states run from byte 126 to the end of the first buffer, 36 bytes; the second buffer
    // does not count.
    EXPECT_EQ(p.m_nCfStatesLength, 162 - 126);
    CHmp5 notConverted(p);
    EXPECT_EQ(notConverted.GetState(), CHmp5::STATE_NOT_CONVERTED);
    EXPECT_EQ(notConverted.GetRecordCount(), 0);

    // A service count larger than the image leaves the fields behind it out.
    Bytes hostile = {3, 5, 0, 0};
    hostile.resize(100, 0);
    // Only 22 bytes, 78 to 99, follow the count, so 200 services cannot fit. The level in front of
    // them is still found.
    hostile[77] = 200;
    Bytes hf = OldFile(hostile);
    CMeasureProtocol q;
    q.ParseFile(hf.data(), int(hf.size()));
    EXPECT_NE(q.m_pLevel, nullptr);
    EXPECT_EQ(q.m_pServices, nullptr);
    EXPECT_EQ(q.m_pFeatures, nullptr);
    EXPECT_EQ(q.m_pBertTest, nullptr);

    // Exactly 2368 bytes of version 4: 2048 image bytes, then bytes 1024 to 2047 again.
    Bytes v4(2048, 0);
    v4[0] = 4;
    v4[1] = 1;
    v4[4] = 3;
    // The first buffer yields only block 3, because the zero behind it ends the walk at byte 9.
    // Block 5 is found because the second buffer is read as blocks from its own first byte.
    v4[1024] = 5;
    file = OldFile(v4);
    CMeasureProtocol r;
    r.ParseFile(file.data(), int(file.size()));
    ASSERT_EQ(r.m_aBuffers.size(), 2u);
    EXPECT_EQ(r.m_aBuffers[0].nSize, 2048);
    EXPECT_EQ(r.m_aBuffers[1].nSize, 1024);
    EXPECT_EQ(r.m_aBuffers[1].pData[0], 5);
    EXPECT_NE(r.GetBlock(3), nullptr);
    EXPECT_NE(r.GetBlock(5), nullptr);
    EXPECT_EQ(r.GetState(), CMeasureProtocol::STATE_COMPLETE);

    // Version bytes the reader does not know.
    Bytes seven = {7, 0, 0, 0};
    file = OldFile(seven);
    CMeasureProtocol s;
    s.ParseFile(file.data(), int(file.size()));
    // The same version byte ends differently by route: a file leaves the reader reset, a received
    // first block leaves it unsupported. Each shows its own message.
    EXPECT_EQ(s.GetState(), CMeasureProtocol::STATE_RESET);
    EXPECT_TRUE(s.SetFirstBlock(v4.data(), 100));
    EXPECT_FALSE(s.SetFirstBlock(seven.data(), 4));
    EXPECT_EQ(s.GetState(), CMeasureProtocol::STATE_UNSUPPORTED);
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0], "This protocol type is not supported!");
    EXPECT_EQ(messages.Shown()[1].substr(0, 32), "Unsupported protocol version 7!\n");

    // Short inputs: nothing happens, or only the address lines are read.
    CMeasureProtocol t;
    // One byte less than the four customer lines need, so not even those are read.
    t.ParseFile(file.data(), 159);
    EXPECT_TRUE(t.m_strCustomer[0].IsEmpty());
    t.ParseFile(file.data(), 320);
    EXPECT_EQ(U8(t.m_strInstaller[0]), "Installer 1");
    EXPECT_EQ(t.m_pHeader, nullptr);

    // A line without a terminator is read to the end of its 40-byte field.
    Bytes unterminated = OldFile(v2, "0123456789012345678901234567890123456789");
    t.ParseFile(unterminated.data(), int(unterminated.size()));
    EXPECT_EQ(t.m_strCustomer[0].GetLength(), 40);
}

TEST(MeasureProtocol, ReceivedTransfer) {
    MessageRecorder messages;
    Beeps();
    CMeasureProtocol p;
    EXPECT_EQ(U8(p.m_strInstaller[1]), "Installer/Line2") << "installer lines come from the profile";
    EXPECT_FALSE(p.AddBlock(Block(3, 5, 1).data(), 5)) << "no first block yet";

    // In a block of type 15, byte 2 is the sequence number and byte 3 the more flag. This one is
    // number 1 with more to come, so number 2 is expected next.
    Bytes first = {4, 2, 0, 0};
    Append(first, Block(3, 5, 0x31));
    Append(first, Bytes{15, 9, 1, 1}); // more blocks follow
    EXPECT_TRUE(p.SetFirstBlock(first.data(), int(first.size())));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_MORE_BLOCKS);

    Bytes wrong = {15, 9, 3, 0}; // sequence number skipped
    // The gap does not make the call fail: it returns TRUE, beeps once and leaves the protocol
    // complete.
    EXPECT_TRUE(p.AddBlock(wrong.data(), 4));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_FALSE(p.AddBlock(first.data(), 4)) << "a complete protocol takes no more blocks";

    // A complete protocol refuses blocks, so the second transfer needs a fresh start.
    p.Reset();
    EXPECT_TRUE(p.SetFirstBlock(first.data(), int(first.size())));
    Bytes second = Block(5, 13, 0x51);
    Append(second, Bytes{15, 9, 2, 0});
    EXPECT_TRUE(p.AddBlock(second.data(), int(second.size())));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    EXPECT_EQ(p.GetBlock(5)[1], 0x51);
    // The identity block of the second part replaces the one of the first. Both parts count in the
    // length: 13 + 17 = 30 bytes.
    EXPECT_EQ(p.GetBlock(15)[2], 2);
    EXPECT_EQ(p.GetDataLength(), int(first.size() + second.size()));

    // A first block with nothing usable, and a short version-2/3 one.
    p.Reset();
    // The zero right after the four header bytes ends the walk before any block.
    Bytes empty = {4, 2, 0, 0, 0};
    EXPECT_FALSE(p.SetFirstBlock(empty.data(), 5));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_NOTHING_STORED);
    Bytes shortV3(86, 0);
    shortV3[0] = 3;
    EXPECT_FALSE(p.SetFirstBlock(shortV3.data(), 86));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_RESET);
    EXPECT_EQ(p.m_pHeader, nullptr);
    // A null block returns FALSE but leaves the state complete, so a caller has to go by the
    // return value here.
    EXPECT_FALSE(p.SetFirstBlock(nullptr, 10));
    EXPECT_EQ(p.GetState(), CMeasureProtocol::STATE_COMPLETE);
    Beeps();
}

} // namespace measprot_test

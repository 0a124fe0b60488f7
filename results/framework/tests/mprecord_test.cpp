/*
 * Checks bounds-checked reading of one binary record, byte swapping inside its body, and the table
 * that maps a record type to its swap function. A reader takes a pointer and a container version,
 * which decides whether the body starts at byte 4 or 6. Conversion to host order looks up the
 * function under the type without bit 15, runs it on the body and clears that bit, so a record is
 * converted once. Registrations outlive the call that makes them, hence type numbers far above
 * those of the real records.
 */
#include "formatters.h"
#include "mprecord.h"

#include "mptest_util.h"

using namespace mptest;

TEST(MpRecord, ReaderStaysInsideTheRecord) {
    // Eight body bytes after a six-byte header make the stored length 14; the reader must go by
    // that, not by the vector's size.
    Bytes v6 = RecV6(0x8000 | 339, 3, {0x34, 0x12, 'a', 'b', 0, 'c', 0x78, 0x56});
    v6.push_back(0xEE); // not part of the record
    CMpRecordReader r(v6.data(), 6);
    ASSERT_TRUE(r.IsValid());
    EXPECT_EQ(r.GetType(), 339);
    EXPECT_TRUE(r.IsBigEndian());
    EXPECT_EQ(r.GetLine(), 3);
    EXPECT_EQ(r.GetBodySize(), 8u);
    EXPECT_EQ(r.GetWord(0), 0x1234);
    EXPECT_EQ(r.GetWord(6), 0x5678);
    EXPECT_EQ(r.GetByte(8), 0xFF) << "past the body reads as not received";
    EXPECT_EQ(r.GetWord(7), 0xFFFF);
    EXPECT_EQ(r.GetDword(5), 0xFFFFFFFFu);
    EXPECT_EQ(r.GetQword(1), ~0ULL);
    EXPECT_EQ(FormatScaledU16(r.GetWord(7), u"V", 1), CString(u"Not received (n/r)"));
    EXPECT_EQ(r.GetText(2, 10), CString(u"ab"));
    EXPECT_EQ(r.GetText(5, 10), CString(u"cxV")) << "up to the end of the body, not behind it";
    EXPECT_EQ(r.GetText(8, 10), CString());
    EXPECT_EQ(r.GetBytes(6, 2), v6.data() + 12);
    EXPECT_EQ(r.GetBytes(6, 3), nullptr);
    EXPECT_FALSE(r.Has(SIZE_MAX, 2));

    // The same bytes in a version-5 container: the body begins at byte 4.
    CMpRecordReader v5(v6.data(), 5);
    EXPECT_EQ(v5.GetBodySize(), 10u);
    EXPECT_EQ(v5.GetWord(0), 3);

    // The stored length 3 is less than the four-byte header.
    Bytes tiny = {3, 0, 1, 0};
    EXPECT_FALSE(CMpRecordReader(tiny.data(), 5).IsValid());
    EXPECT_FALSE(CMpRecordReader(nullptr, 6).IsValid());
    Bytes headerOnly = RecV5(5, {});
    CMpRecordReader h(headerOnly.data(), 6);
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(h.GetBody(), nullptr) << "a version-6 record needs its line field";
    EXPECT_EQ(h.GetByte(0), 0xFF);
}

TEST(MpRecord, SwapsAndRegistrations) {
    Bytes body = {1, 2, 3, 4, 5, 6, 7};
    CMpByteSwapper s(body.data(), body.size());
    EXPECT_EQ(s.Words(0, 10), 3u) << "only whole fields inside the body";
    EXPECT_FALSE(s.Dword(4));
    // After the word swaps bytes 3 to 6 hold 3, 6, 5, 7, and reversing them gives 7, 5, 6, 3.
    EXPECT_TRUE(s.Dword(3));
    EXPECT_EQ(body, (Bytes{2, 1, 4, 7, 5, 6, 3}));
    EXPECT_FALSE(s.Qword(0));
    EXPECT_EQ(CMpByteSwapper(nullptr, 8).Words(0, 1), 0u);

    MpRegisterByteOrder(0x8000 | 7100, nullptr);
    // A non-null start value shows that the lookup really stores the registered null.
    MpByteOrderFn fn = reinterpret_cast<MpByteOrderFn>(1);
    ASSERT_TRUE(MpFindByteOrder(7100, &fn));
    EXPECT_EQ(fn, nullptr);
    MpRegisterByteOrder(7100, [](CMpByteSwapper& b) { b.Word(0); });
    Bytes rec = RecV5(0x8000 | 7100, {1, 2, 3});
    // A record claiming more room than it has is left alone.
    EXPECT_FALSE(MpRecordToHostOrder(rec.data(), rec.size() - 1, 4));
    EXPECT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), 4));
    EXPECT_EQ(rec, RecV5(7100, {2, 1, 3}));
    EXPECT_FALSE(MpRecordToHostOrder(rec.data(), rec.size(), 4)) << "bit 15 is gone: nothing more to do";
    EXPECT_FALSE(MpFindByteOrder(7101, nullptr));

    // The older types whose data starts at record byte 4 in either version:
    // in version 6 the converter gets the line number's bytes first.
    MpRegisterByteOrderFromByte4(7102, [](CMpByteSwapper& b) { b.Word(0); });
    bool fromByte4 = false;
    ASSERT_TRUE(MpFindByteOrder(7102, nullptr, &fromByte4));
    EXPECT_TRUE(fromByte4);
    Bytes v6 = RecV6(0x8000 | 7102, 0x0201, {3, 4});
    EXPECT_TRUE(MpRecordToHostOrder(v6.data(), v6.size(), 6));
    EXPECT_EQ(v6, RecV6(7102, 0x0102, {3, 4}));
}

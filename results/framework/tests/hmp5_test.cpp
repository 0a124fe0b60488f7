/*
 * Exercises the record container CHmp5 with files of versions 5 and 6, received streams and
 * records it writes itself. Input is built byte by byte with RecV5, RecV6 and HmpFile, and Records
 * copies the stored records out for comparison as a whole. On the way in, block identities are
 * checked and taken out, fragments joined, big-endian bodies converted and older overview records
 * lengthened, so the tests look at the result of these steps. Problems show in the return value,
 * in the container state and in recorded beeps. Beeps pile up across calls, so tests that count
 * them empty the record first.
 */
#include "hmp5.h"

#include "mptest_util.h"

#include <cstring>
#include <memory>

using namespace mptest;

namespace {

// Beeps since the last call.
size_t Beeps() {
    return qx::TakeRecordedBeeps().size();
}

std::vector<Bytes> Records(const CHmp5& h) {
    std::vector<Bytes> out;
    const BYTE* r = nullptr;
    for (int i = 0; i < h.GetRecordCount(); ++i) {
        // A null pointer asks for the first record; after that each record leads to the next.
        r = h.NextRecord(r);
        if (!r) break;
        // The word at the start of a record is its whole length including the header, so it also
        // gives the end of the copy.
        out.emplace_back(r, r + GetW(r));
    }
    return out;
}

// The last argument says whether more blocks follow: 1 keeps the container receiving, 0 completes
// it. The bytes also go straight to CheckBlockIdentity, without a record header.
Bytes Identity(BYTE transfer, BYTE sequence, BYTE more) {
    return {15, transfer, sequence, more};
}

// Fragment records: part number, then the part's data.
Bytes FragV5(BYTE part, const Bytes& data) {
    Bytes body{part};
    Append(body, data);
    return RecV5(MP_FRAGMENT_TYPE, body);
}
Bytes FragV6(BYTE part, const Bytes& data) {
    Bytes body{part};
    Append(body, data);
    return RecV6(MP_FRAGMENT_TYPE, 0, body);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (auto& p : parts)
        Append(all, p);
    return all;
}

// Splits a record into fragment records of partSize data bytes.
std::vector<Bytes> Fragments(const Bytes& record, size_t partSize, bool v6) {
    // The record is cut up with its own header, so part 1 begins with the length of the joined
    // record. A record of 1000 bytes in parts of 863 gives 863 and 137.
    std::vector<Bytes> out;
    // Part numbers start at 1 and fit one byte, which limits a record to 255 parts here.
    BYTE part = 1;
    for (size_t at = 0; at < record.size(); at += partSize, ++part) {
        Bytes data(record.begin() + long(at), record.begin() + long(std::min(record.size(), at + partSize)));
        out.push_back(v6 ? FragV6(part, data) : FragV5(part, data));
    }
    return out;
}

// Test converters: type 7001 swaps its first word and the dword at 2, and
// tries a word far outside every body.
void Convert7001(CMpByteSwapper& body) {
    // Offsets count from the body, so one converter serves version 5, where the body starts at
    // byte 4, and version 6, where it starts at byte 6.
    body.Word(0);
    body.Dword(2);
    body.Word(60000);
}
MP_BYTE_ORDER(7001, Convert7001);
MP_BYTE_ORDER(7002, nullptr);

} // namespace

// The records are chosen to pass unchanged: the overview body has the current 257 bytes, since one
// of 256 would be lengthened, and type 7003 keeps bit 15 because no converter is registered for
// it. An empty body is included as well.
TEST(Hmp5, Version5And6FilesRoundTripUnchanged) {
    TempDir dir;
    struct Case {
        const char* type;
        BYTE version;
        std::vector<Bytes> records;
    } cases[] = {
        {MP_FILE_TYPE_V5, 5, {RecV5(23, Seq(193)), RecV5(0x8000 | 7003, {1, 2, 3, 4}), RecV5(44, {})}},
        {MP_FILE_TYPE_V6,
         6,
         {RecV6(256, 0, Seq(257)), RecV6(339, 2, Seq(300, 7)), RecV6(0x8000 | 7003, 1, {9, 9})}},
    };
    for (auto& c : cases) {
        Bytes file = HmpFile(c.type, c.records);
        std::string in = dir.File("in.hmp"), out = dir.File("out.hmp");
        WriteBytes(in, file);
        CHmp5 h;
        EXPECT_TRUE(h.LoadFromFile(in.c_str()));
        EXPECT_EQ(h.GetVersion(), c.version);
        EXPECT_EQ(h.GetState(), CHmp5::STATE_COMPLETE);
        EXPECT_EQ(Records(h), c.records);
        EXPECT_FALSE(h.IsModified());
        ASSERT_TRUE(h.Save(out.c_str()));
        EXPECT_EQ(ReadBytes(out), file) << c.type;

        // The same bytes must also survive without a file, from memory to the built image.
        CHmp5 m;
        EXPECT_TRUE(m.LoadFromMemory(file.data(), file.size()));
        EXPECT_EQ(m.BuildFileImage(), file);
    }
    // A new container is version 6; a damaged file leaves it empty and complete.
    CHmp5 fresh;
    EXPECT_STREQ(fresh.GetFileTypeName(), MP_FILE_TYPE_V6);
    fresh.SetVersion(5);
    EXPECT_STREQ(fresh.GetFileType(), MP_FILE_TYPE_V5);
    Bytes file = HmpFile(MP_FILE_TYPE_V6, {RecV6(256, 0, Seq(40))});
    std::string cut = dir.File("cut.hmp");
    // One missing byte makes the whole file fail, whereas a damaged received stream keeps the
    // records before the damage.
    WriteBytes(cut, Bytes(file.begin(), file.end() - 1));
    CHmp5 damaged;
    EXPECT_FALSE(damaged.LoadFromFile(cut.c_str()));
    EXPECT_EQ(damaged.GetState(), CHmp5::STATE_COMPLETE);
    EXPECT_EQ(damaged.GetRecordCount(), 0);
}

TEST(Hmp5, OlderOverviewRecordsAreUpgradedAtIntake) {
    // The older overview body lacks byte 3: 256 bytes, the record 262.
    Bytes older = Seq(256, 1);
    const Bytes next = RecV6(3, 5, {7, 8, 9});
    Bytes stream = RecV6(256, 0, older);
    Append(stream, next);
    // Shared by the received and the loaded container. An ASSERT that fails in here leaves just
    // the lambda, and the test goes on.
    auto check = [&](CHmp5& h) {
        const BYTE* record = h.FindRecord(256, 0);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(GetW(record), 263);
        // The new byte is body byte 3, which is record byte 6 + 3 = 9. The three bytes before it
        // stay in place and the rest moves up by one.
        EXPECT_EQ(Bytes(record + 6, record + 9), Bytes(older.begin(), older.begin() + 3));
        EXPECT_EQ(record[9], 0);
        EXPECT_EQ(Bytes(record + 10, record + 263), Bytes(older.begin() + 3, older.end()));
        // The record behind must move along with the longer one, or the walk would land inside it.
        const BYTE* after = h.NextRecord(record);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(Bytes(after, after + next.size()), next);
        EXPECT_EQ(h.UpgradeOverviewRecords(), 0) << "once only";
    };
    CHmp5 received;
    ASSERT_TRUE(received.AddReceivedV6(stream.data(), int(stream.size())));
    check(received);
    CHmp5 loaded;
    const Bytes file = HmpFile(MP_FILE_TYPE_V6, {RecV6(256, 0, older), next});
    ASSERT_TRUE(loaded.LoadFromMemory(file.data(), file.size()));
    check(loaded);
    // Lengthening a record on loading does not count as a change of the document.
    EXPECT_FALSE(loaded.IsModified());
}

TEST(Hmp5, AddressesAndNotes) {
    CHmp5 h;
    CString longLine(u'x', 70);
    // The four lines are fields of 64 bytes at 6, 70, 134 and 198, which makes a record of 6 + 4 *
    // 64 = 262 bytes.
    EXPECT_TRUE(h.WriteCustomerAddress(u"First", longLine, u"", u"Line 4"));
    const BYTE* first = h.FindRecord(MP_CUSTOMER_ADDRESS_TYPE, 0);
    ASSERT_NE(first, nullptr);
    // The 70-character line is cut to 64 bytes without a terminator.
    EXPECT_EQ(Bytes(first + 70, first + 134), Bytes(64, 'x'));
    // A shorter line is ended by a zero and can be read as a C string; the full line at 70 has to
    // be read by its length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 198)), "Line 4");
    EXPECT_TRUE(h.WriteCustomerAddress(u"Second", u"", u"", u""));
    EXPECT_TRUE(h.WriteInstallerAddress(u"Inst", u"", u"", u""));
    auto records = Records(h);
    ASSERT_EQ(records.size(), 2u) << "writing twice replaces the first record";
    const Bytes& customer = records[0];
    ASSERT_EQ(customer.size(), 262u);
    EXPECT_EQ(GetW(customer.data() + 2), MP_CUSTOMER_ADDRESS_TYPE);
    EXPECT_EQ(GetW(customer.data() + 4), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(customer.data() + 6)), "Second");
    // The other three fields, 3 * 64 bytes, must be cleared, so nothing of the longer first
    // address remains.
    EXPECT_EQ(Bytes(customer.begin() + 70, customer.end()), Bytes(192, 0));
    EXPECT_EQ(GetW(records[1].data() + 2), MP_INSTALLER_ADDRESS_TYPE);

    CHmp5 ansi;
    ansi.WriteCustomerAddress(u"M\u00fcller", u"", u"", u"");
    const BYTE* r = ansi.FindRecord(MP_CUSTOMER_ADDRESS_TYPE, 0);
    ASSERT_NE(r, nullptr);
    // The text is stored with one byte per character, so the umlaut is the single byte 0xFC and
    // not a UTF-8 pair.
    EXPECT_EQ(Bytes(r + 6, r + 13), (Bytes{'M', 0xFC, 'l', 'l', 'e', 'r', 0}));

    EXPECT_TRUE(h.AddEmptyNotes());
    // The second call succeeds without adding another record, as the count of 3 below shows.
    EXPECT_TRUE(h.AddEmptyNotes());
    records = Records(h);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2], [] {
        // A header of 6 bytes and 5120 zero bytes; the length 0x1406 is stored low byte first as
        // 06 14.
        Bytes notes(5126, 0);
        notes[0] = BYTE(5126 & 0xFF);
        notes[1] = BYTE(5126 >> 8);
        notes[2] = BYTE(MP_NOTES_TYPE & 0xFF);
        notes[3] = BYTE(MP_NOTES_TYPE >> 8);
        return notes;
    }());

    // A stored address record of another length is not replaced.
    CHmp5 odd;
    Bytes shortAddress = RecV6(MP_INSTALLER_ADDRESS_TYPE, 0, Seq(10));
    Bytes file = HmpFile(MP_FILE_TYPE_V6, {shortAddress});
    odd.LoadFromMemory(file.data(), file.size());
    // The stored record has 16 bytes instead of 262, so an address does not fit in its place.
    EXPECT_FALSE(odd.WriteInstallerAddress(u"a", u"b", u"c", u"d"));
    EXPECT_EQ(Records(odd), std::vector<Bytes>{shortAddress});
}

TEST(Hmp5, FindRecordComparesTheWholeTypeAndTheLineByte) {
    CHmp5 h;
    Bytes file = HmpFile(MP_FILE_TYPE_V6, {RecV6(0x8000 | 7003, 0, {1}), RecV6(300, 2, {2}),
                                           RecV6(300, 3, {3}), RecV6(7003, 0, {4})});
    h.LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(h.FindRecord(7003, 0)[6], 4) << "bit 15 set is another type";
    EXPECT_EQ(h.FindRecord(0x8000 | 7003, 0)[6], 1);
    EXPECT_EQ(h.FindRecord(300, 0)[6], 2);
    EXPECT_EQ(h.FindRecord(300, 3)[6], 3);
    EXPECT_EQ(h.FindRecord(300, 4), nullptr);
    EXPECT_EQ(h.FindRecord(300, 0x103), nullptr);
}

TEST(Hmp5, FragmentsAreJoinedInPartOrder) {
    // Drops beeps left by earlier tests, so the counts below belong to this one.
    Beeps();
    // Version 5: parts of 863 bytes; a short part or the expected total ends
    // the record.
    Bytes big = RecV5(339, Seq(1822));      // 1826 bytes: 863 + 863 + 100
    // With no short part at the end, just the length in the record's own header tells that the
    // second part is the last.
    Bytes exact = RecV5(340, Seq(1722, 3)); // 1726 bytes: two full parts
    std::vector<Bytes> stream;
    for (auto& f : Fragments(big, 863, false))
        stream.push_back(f);
    // An ordinary record between two fragmented ones must keep its place in the order.
    stream.push_back(RecV5(44, {1}));
    for (auto& f : Fragments(exact, 863, false))
        stream.push_back(f);
    Bytes bytes;
    for (auto& s : stream)
        Append(bytes, s);
    CHmp5 h;
    EXPECT_TRUE(h.AddReceivedV5(bytes.data(), int(bytes.size())));
    EXPECT_EQ(Records(h), (std::vector<Bytes>{big, RecV5(44, {1}), exact}));
    // Receiving a version 5 stream also switches the container, which starts as version 6.
    EXPECT_EQ(h.GetVersion(), 5);
    EXPECT_EQ(Beeps(), 0u);

    // Version 6: the first part sets the part size.
    Bytes v6 = RecV6(400, 5, Seq(1004)); // 1010 bytes: 500 + 500 + 10
    Bytes v6Stream;
    for (auto& f : Fragments(v6, 500, true))
        Append(v6Stream, f);
    CHmp5 g;
    EXPECT_TRUE(g.AddReceivedV6(v6Stream.data(), int(v6Stream.size())));
    EXPECT_EQ(Records(g), std::vector<Bytes>{v6});
    // The part size counts the data without the part number.
    EXPECT_EQ(g.m_nFragPartSize, 500);
}

TEST(Hmp5, FragmentsOutOfPlaceAreRefused) {
    Beeps();
    struct Case {
        const char* what;
        // The first two data bytes of part 1 are the length of the joined record, low byte first:
        // 0x10, 0x27 is 10000. Where the middle part is absent, the last one has just the size it
        // should, 1800 - 2 * 863 = 74, so its size does not give the gap away.
        std::vector<Bytes> records;
        size_t beeps;
    } cases[] = {
        // Part 153 of 863 bytes would end past the 131,072-byte buffer.
        {"part beyond the buffer",
         {FragV5(1, Join({Bytes{0x10, 0x27}, Seq(861)})), FragV5(153, Seq(863))},
         1},
        {"part number 0", {FragV5(0, Seq(10))}, 1},
        {"part without a first part", {FragV5(2, Seq(10))}, 1},
        {"first part without a length", {FragV5(1, {7})}, 1},
        {"no part number", {RecV5(MP_FRAGMENT_TYPE, {})}, 1},
        // The joined record claims 2000 bytes; only 900 arrived.
        {"parts missing at the end", {FragV5(1, Join({Bytes{0xD0, 0x07}, Seq(861)})), FragV5(2, Seq(37))}, 1},
        // Parts 1 and 3 of a record of 1,800 bytes: part 2 never came.
        {"part missing in the middle",
         {FragV5(1, Join({Bytes{0x08, 0x07}, Seq(861)})), FragV5(3, Seq(74))},
         1},
        // A record shorter than its own header.
        {"joined record too short", {FragV5(1, {2, 0})}, 1},
    };
    for (auto& c : cases) {
        Bytes stream;
        for (auto& r : c.records)
            Append(stream, r);
        // The plain record at the end proves that intake carries on after the refused fragments.
        Append(stream, RecV5(44, {1}));
        CHmp5 h;
        // The result is still TRUE, because the lengths in the stream itself are sound; a dropped
        // fragment shows as a beep.
        EXPECT_TRUE(h.AddReceivedV5(stream.data(), int(stream.size()))) << c.what;
        EXPECT_EQ(Records(h), std::vector<Bytes>{RecV5(44, {1})}) << c.what;
        EXPECT_EQ(Beeps(), c.beeps) << c.what;
    }

    // After a record that was given up, the next one is joined cleanly, and
    // nothing of the earlier one shows through.
    Bytes next = RecV5(341, Seq(996));
    // The filler 0xEE would show up in the next record if bytes of the abandoned one were left in
    // it.
    Bytes stream = Join({FragV5(1, Join({Bytes{0xD0, 0x07}, Bytes(861, 0xEE)})), FragV5(2, Seq(37))});
    for (auto& f : Fragments(next, 863, false))
        Append(stream, f);
    CHmp5 h;
    h.AddReceivedV5(stream.data(), int(stream.size()));
    EXPECT_EQ(Records(h), std::vector<Bytes>{next});
}

TEST(Hmp5, BlockIdentitiesAndHiddenRecords) {
    Beeps();
    CHmp5 h;
    // The first identity is taken whatever it says.
    Bytes first = Join({RecV5(15, Identity(9, 255, 1)), RecV5(540, {1}), RecV5(23, {2})});
    EXPECT_TRUE(h.AddReceivedV5(first.data(), int(first.size())));
    EXPECT_EQ(h.GetState(), CHmp5::STATE_RECEIVING);
    EXPECT_EQ(Records(h), std::vector<Bytes>{RecV5(23, {2})}) << "type 540 vanishes from version-5 streams";
    // Nothing follows 255: beep, refused, records kept.
    Bytes second = Join({RecV5(15, Identity(9, 0, 0)), RecV5(24, {3})});
    // A refused identity does not refuse the stream: the call returns TRUE, and record 24 behind
    // the identity is still stored.
    EXPECT_TRUE(h.AddReceivedV5(second.data(), int(second.size())));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(h.GetState(), CHmp5::STATE_RECEIVING);
    EXPECT_EQ(Records(h).size(), 2u);
    // The refused identity with sequence 0 has not replaced the stored one.
    EXPECT_EQ(h.m_pLastIdentity->bSequence, 255);

    CHmp5 g;
    // A wrong transfer or sequence leaves the stored identity alone, so after two refusals 8 is
    // still the number expected next. The more flag is judged after storing: the refused identity
    // with flag 2 leaves 8 behind, and 9 is then accepted.
    EXPECT_TRUE(g.CheckBlockIdentity(Identity(4, 7, 1).data()));
    EXPECT_FALSE(g.CheckBlockIdentity(Identity(5, 8, 1).data())) << "another transfer";
    EXPECT_FALSE(g.CheckBlockIdentity(Identity(4, 9, 1).data())) << "a sequence number skipped";
    EXPECT_FALSE(g.CheckBlockIdentity(Identity(4, 8, 2).data())) << "more flag 2";
    EXPECT_EQ(g.GetState(), CHmp5::STATE_RECEIVING);
    EXPECT_EQ(g.m_pLastIdentity->bSequence, 8) << "the identity stays stored";
    EXPECT_TRUE(g.CheckBlockIdentity(Identity(4, 9, 0).data()));
    EXPECT_EQ(g.GetState(), CHmp5::STATE_COMPLETE);
    EXPECT_EQ(Beeps(), 3u);

    // Version 6: identities at byte 6, type 540 kept.
    CHmp5 v6;
    Bytes s6 = Join({RecV6(15, 0, Identity(1, 1, 0)), RecV6(540, 0, {1})});
    EXPECT_TRUE(v6.AddReceivedV6(s6.data(), int(s6.size())));
    EXPECT_EQ(v6.GetState(), CHmp5::STATE_COMPLETE);
    EXPECT_EQ(Records(v6), std::vector<Bytes>{RecV6(540, 0, {1})});

    // An empty or missing stream completes the container and is refused.
    CHmp5 e;
    // A null pointer is refused whatever the length says, and below a valid pointer with length 0
    // is refused too.
    EXPECT_FALSE(e.AddReceivedV5(nullptr, 10));
    EXPECT_EQ(e.GetState(), CHmp5::STATE_COMPLETE);
    CHmp5 z;
    EXPECT_FALSE(z.AddReceivedV6(s6.data(), 0));
    EXPECT_EQ(z.GetState(), CHmp5::STATE_COMPLETE);

    z.Clear();
    // Clear leads to the empty state, unlike a refused stream, which leaves the container
    // complete.
    EXPECT_EQ(z.GetState(), CHmp5::STATE_EMPTY);
    EXPECT_EQ(z.m_pLastIdentity, nullptr);
}

TEST(Hmp5, BigEndianRecordsAreConvertedOnceAtIntake) {
    TempDir dir;
    // 7001 is converted, 7002 only loses bit 15, 7003 has no converter.
    Bytes stream = Join({RecV6(0x8000 | 7001, 0x0102, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}),
                         RecV6(0x8000 | 7002, 0, {0x11, 0x22}), RecV6(0x8000 | 7003, 0, {0x11, 0x22}),
                         RecV6(0x8000 | 7001, 0, {0x11})});
    CHmp5 h;
    EXPECT_TRUE(h.AddReceivedV6(stream.data(), int(stream.size())));
    // The dword at 2 is reversed as a whole and the seventh byte is not touched. The one-byte body
    // is too short for even the first word and keeps its value, yet its type still loses bit 15.
    auto expected = std::vector<Bytes>{RecV6(7001, 0x0102, {0x22, 0x11, 0x66, 0x55, 0x44, 0x33, 0x77}),
                                       RecV6(7002, 0, {0x11, 0x22}), RecV6(0x8000 | 7003, 0, {0x11, 0x22}),
                                       RecV6(7001, 0, {0x11})};
    EXPECT_EQ(Records(h), expected) << "line fields stay, fields past a body are left alone";
    // Bit 15 marks a record as unconverted. Type 7003 still has it, but without a converter it is
    // not counted.
    EXPECT_EQ(h.ConvertToHostOrder(), 0) << "converted records are not converted again";
    EXPECT_EQ(Records(h), expected);

    // Saved and loaded again: still as converted.
    std::string path = dir.File("be.hmp");
    ASSERT_TRUE(h.Save(path.c_str()));
    CHmp5 g;
    ASSERT_TRUE(g.LoadFromFile(path.c_str()));
    // The cleared bit is saved with the record; a second swap on loading would turn the bytes
    // back.
    EXPECT_EQ(Records(g), expected);

    // A version-5 file that still holds big-endian records is converted when
    // it is loaded, with the body at byte 4; the conversion is no change of
    // the document, so an untouched file does not ask to be saved.
    Bytes file = HmpFile(MP_FILE_TYPE_V5, {RecV5(0x8000 | 7001, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66})});
    const std::vector<Bytes> converted{RecV5(7001, {0x22, 0x11, 0x66, 0x55, 0x44, 0x33})};
    CHmp5 v5;
    v5.LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(Records(v5), converted);
    EXPECT_FALSE(v5.IsModified());
    std::string v5Path = dir.File("v5.hmp");
    WriteBytes(v5Path, file);
    CHmp5 fromDisk;
    ASSERT_TRUE(fromDisk.LoadFromFile(v5Path.c_str()));
    EXPECT_EQ(Records(fromDisk), converted);
    EXPECT_FALSE(fromDisk.IsModified());
}

TEST(Hmp5, HostileStreamsEndAtTheDamage) {
    Beeps();
    Bytes good = Join({RecV5(23, Seq(20)), RecV5(24, Seq(3)), RecV5(25, {})});
    struct Case {
        const char* what;
        Bytes tail;
        // The expected return value: a length of 0 or a rest too short for a length word is a
        // normal end, while a length that cannot be right is damage.
        BOOL whole;
        size_t beeps;
    } cases[] = {
        {"length 0 ends the walk", Join({Bytes{0, 0, 26, 0}, RecV5(26, {1})}), TRUE, 0},
        {"length below the header", Join({Bytes{3, 0, 26, 0}, RecV5(26, {1})}), FALSE, 1},
        {"length past the stream", Bytes{200, 0, 26, 0, 1, 2}, FALSE, 1},
        {"a lone byte at the end", Bytes{7}, TRUE, 0},
    };
    for (auto& c : cases) {
        Bytes stream = Join({good, c.tail});
        CHmp5 h;
        EXPECT_EQ(h.AddReceivedV5(stream.data(), int(stream.size())), c.whole) << c.what;
        // The three good records stay, and record 26 behind the damage is not reached.
        EXPECT_EQ(Records(h).size(), 3u) << c.what;
        EXPECT_EQ(Beeps(), c.beeps) << c.what;
    }
    // A version-6 record shorter than its header.
    Bytes v6 = Join({RecV6(23, 0, {1}), Bytes{5, 0, 24, 0, 0}});
    CHmp5 h;
    EXPECT_FALSE(h.AddReceivedV6(v6.data(), int(v6.size())));
    EXPECT_EQ(Records(h).size(), 1u);

    // Cut anywhere: whatever fits before the cut is kept.
    Bytes all = Join({RecV5(15, Identity(1, 1, 1)), good, FragV5(1, Join({Bytes{30, 0, 27, 0}, Seq(26)}))});
    for (size_t cut = 1; cut <= all.size(); ++cut) {
        CHmp5 c;
        // The return value depends on where the cut falls, so it is not checked.
        c.AddReceivedV5(all.data(), int(cut));
        // At most the three good records and the joined one, which fits into a single part of 30
        // bytes; the identity is not stored as a record.
        EXPECT_LE(Records(c).size(), 4u);
    }
    // Cut streams may beep, so the record is emptied for the tests that follow.
    Beeps();
}

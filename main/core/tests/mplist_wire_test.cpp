// The protocol-list exchange's wire formats: replies read only as far as
// their record goes, names cut to their field, requests built to size, and
// the list that entry replies assemble.
#include "zodovdlgmp_wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mplist_wire_test {
namespace {

using Bytes = std::vector<BYTE>;

// An entry reply of layout 1 or 2 with a name.
Bytes Entry(BYTE layout, WORD capacity, WORD count, WORD number, const std::string& name,
            int nameLength = -1) {
    // These 13 bytes are the fixed head of the record, with WORD values low byte first: capacity
    // at 7, count at 9, number at 11. A count of 3 gives 3 at offset 9 and 0 at offset 10.
    Bytes d = {0,
               0x8A,
               0,
               0,
               9,
               2,
               layout,
               BYTE(capacity),
               BYTE(capacity >> 8),
               BYTE(count),
               BYTE(count >> 8),
               BYTE(number),
               BYTE(number >> 8)};
    // nameAt is the offset of the name's length byte; the characters start one byte later. Layout
    // 2 has a stamp of seven bytes instead of five, which moves everything behind it by two.
    const size_t nameAt = layout == 1 ? 141 : 143;
    d.resize(nameAt, 0);
    for (size_t i = 13; i < nameAt; ++i)
        d[i] = BYTE(i);           // stamp, attribute and extra bytes: their offsets
    // This has to follow the fill, which would otherwise leave the offset itself, 20 or 22, in the
    // flag byte.
    d[layout == 1 ? 20 : 22] = 1; // has the extra block
    // A negative nameLength writes the real length of the name; another value is written as given,
    // whatever number of characters follows.
    d.push_back(BYTE(nameLength < 0 ? name.size() : size_t(nameLength)));
    d.insert(d.end(), name.begin(), name.end());
    return d;
}

// Parses an exact heap copy of the first len bytes, so that a read past
// them is caught by the sanitizers.
BOOL Parse(const Bytes& d, size_t len, MpListReply* r) {
    auto copy = std::make_unique<BYTE[]>(len ? len : 1);
    // len must not exceed d.size(), as the copy reads that many bytes from d.
    memcpy(copy.get(), d.data(), len);
    return ParseMpListReply(copy.get(), WORD(len), r);
}

TEST(MpListWire, AnswersNeedTheirResultAndReason) {
    const Bytes answer = {0, 0x8A, 0, 0, 1, 3, 0xFF, 0xFF, 1};
    MpListReply r;
    ASSERT_TRUE(Parse(answer, answer.size(), &r));
    EXPECT_EQ(r.kind, MPLIST_REPLY_DELETE);
    EXPECT_EQ(r.result, MPLIST_REFUSED);
    EXPECT_EQ(r.reason, 1);
    // Each shorter prefix must fail, since the reason is the ninth and last byte. r still holds
    // the delete reply when the loop starts, so a kind of 0 shows that a failed parse resets it.
    for (size_t len = 0; len < answer.size(); ++len) {
        EXPECT_FALSE(Parse(answer, len, &r)) << len;
        EXPECT_EQ(r.kind, 0) << len;
    }
    Bytes other = answer;
    other[1] = 0x8B;
    EXPECT_FALSE(Parse(other, other.size(), &r)) << "another group";
    // Copying the good reply again restores byte 1, so the kind in byte 5 is the sole difference
    // this time.
    other = answer;
    other[5] = 9;
    EXPECT_FALSE(Parse(other, other.size(), &r)) << "an unknown kind";
}

TEST(MpListWire, AnEntryIsTakenOnlyWhenItsNameIsAllThere) {
    struct Case {
        BYTE layout;
        size_t nameAt;
    };
    for (const Case c : {Case{1, 141}, Case{2, 143}}) {
        const Bytes d = Entry(c.layout, 50, 3, 7, "Mesure 1");
        // With the eight characters of "Mesure 1" the record is 150 bytes in layout 1 and 152 in
        // layout 2. Lengths 0 to 12 fail, 13 to one short of the end give count and capacity
        // without an entry, and the full length alone gives the entry.
        for (size_t len = 0; len <= d.size(); ++len) {
            MpListReply r;
            const BOOL ok = Parse(d, len, &r);
            EXPECT_EQ(ok, len >= 13) << int(c.layout) << " " << len;
            if (!ok) continue;
            EXPECT_EQ(r.count, 3);
            EXPECT_EQ(r.capacity, 50);
            EXPECT_EQ(r.hasEntry, len == d.size()) << int(c.layout) << " " << len;
            if (!r.hasEntry) {
                EXPECT_EQ(r.entry.szName[0], 0);
            }
        }
    }
}

TEST(MpListWire, FieldsOfBothLayoutsLandInTheirPlaces) {
    MpListReply r;
    Bytes one = Entry(1, 50, 3, 0x1234, "Un");
    ASSERT_TRUE(Parse(one, one.size(), &r));
    // Layout 1 sends five stamp bytes, at offsets 13 to 17. They land reversed in positions 1 to 5
    // of the seven-byte field, and both ends stay zero; layout 2 fills all seven in wire order.
    const BYTE stamp1[7] = {0, 17, 16, 15, 14, 13, 0};
    EXPECT_EQ(memcmp(r.entry.abStamp, stamp1, 7), 0);
    EXPECT_EQ(r.entry.wNumber, 0x1234);
    // The shift binds tighter than the OR, so this is 0x1312: offset 18 holds the low byte and 19
    // the high one.
    EXPECT_EQ(r.entry.wAttribute, 18 | 19 << 8);
    EXPECT_EQ(r.entry.dwHasExtra, 1u);
    EXPECT_EQ(r.entry.abExtra[0], 21);
    EXPECT_STREQ(r.entry.szName, "Un");

    Bytes two = Entry(2, 50, 3, 2, "Deux");
    // The record still carries 23 at offset 23, so a zero in abExtra[0] shows that the flag
    // decides whether the block is taken.
    two[22] = 0; // no extra block: it stays zero
    ASSERT_TRUE(Parse(two, two.size(), &r));
    const BYTE stamp2[7] = {13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(memcmp(r.entry.abStamp, stamp2, 7), 0);
    EXPECT_EQ(r.entry.wAttribute, 20 | 21 << 8);
    EXPECT_EQ(r.entry.dwHasExtra, 0u);
    EXPECT_EQ(r.entry.abExtra[0], 0);
    EXPECT_STREQ(r.entry.szName, "Deux");
}

TEST(MpListWire, ALongNameIsCutAndTerminated) {
    const Bytes d = Entry(2, 50, 1, 1, std::string(200, 'n'));
    MpListReply r;
    ASSERT_TRUE(Parse(d, d.size(), &r));
    ASSERT_TRUE(r.hasEntry);
    // nameLength keeps the length sent, even though szName holds fewer characters.
    EXPECT_EQ(r.nameLength, 200);
    EXPECT_EQ(strlen(r.entry.szName), size_t(kMpNameKept));
}

TEST(MpListWire, RequestsAreSentAtTheirSizeWithTheNameThatFits) {
    const Bytes list = BuildMpListRequest(255, MPLIST_CMD_LIST, 99);
    ASSERT_EQ(list.size(), 142u);
    EXPECT_EQ(list[1], 0x0A);
    EXPECT_EQ(list[4], 255);
    EXPECT_EQ(list[5], MPLIST_CMD_LIST);
    EXPECT_EQ(list[6] | list[7] << 8, 0) << "the list takes no number";

    // The number goes low byte first into bytes 6 and 7, and the fourth argument into byte 8,
    // where a rename puts the first character of its name.
    const Bytes del = BuildMpListRequest(1, MPLIST_CMD_DELETE, 0x0102, 1);
    EXPECT_EQ(del[6], 2);
    EXPECT_EQ(del[7], 1);
    EXPECT_EQ(del[8], 1);

    const std::string name(200, 'r');
    const Bytes ren = BuildMpListRequest(1, MPLIST_CMD_RENAME, 5, 0, name.c_str(), 200);
    ASSERT_EQ(ren.size(), 142u);
    // The name gets 142 - 8 = 134 bytes and fills them to the last one, so a name this long is
    // sent without a terminator.
    EXPECT_EQ(std::string(ren.begin() + 8, ren.end()), std::string(134, 'r'));
}

TEST(MpListWire, AListCompletesWhenItHoldsItsCount) {
    CMpListAssembly list;
    auto entry = [](BYTE layout, WORD count, WORD number, const std::string& name) {
        MpListReply r;
        const Bytes d = Entry(layout, 50, count, number, name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a lambda that returns one.
        EXPECT_TRUE(ParseMpListReply(d.data(), WORD(d.size()), &r));
        return r;
    };
    EXPECT_FALSE(list.Take(entry(2, 3, 4, "a")));
    EXPECT_EQ(list.Marker(), 4);
    // The reply parses, but Take must not store it. If it did, "b" would be the third entry and
    // complete the list one reply too early.
    EXPECT_FALSE(list.Take(entry(3, 3, 5, "layout 3"))) << "an unknown layout stores nothing";
    EXPECT_FALSE(list.Take(entry(1, 3, 6, "b")));
    EXPECT_TRUE(list.Take(entry(2, 3, 7, "c")));
    ASSERT_EQ(list.List().size(), 3u);
    EXPECT_STREQ(list.List()[1].szName, "b");
    EXPECT_EQ(list.Marker(), -1);

    EXPECT_TRUE(list.Take(entry(2, 0, 0, ""))) << "count 0: an empty list, complete";
    EXPECT_TRUE(list.List().empty());
}

// Entry replies in every order a tester may send them, counts that change
// while a list is sent among them: a list completes when it holds the count
// of the reply that completes it, never more; a count that leaves no room
// for the list under way begins a new one.
TEST(MpListWire, ReplyOrdersNeverCompleteAListLongerThanItsCount) {
    struct Reply {
        WORD count, number;
        // 13 bytes carry the head alone; 100 end before the length byte at 143, so the count
        // arrives but no entry does.
        size_t bytes; // 0: the whole entry
        BOOL done;
    };
    struct Case {
        const char* what;
        std::vector<Reply> replies;
        std::vector<WORD> list; // the numbers of the last completed list
    };
    // The count of the newest reply rules. With two stored, a count of 3 still has room, so the
    // next entry completes the list; a count of 2 has none, so 7 starts a new list and 8 completes
    // it. A cut entry can also drop the stored ones, without adding its own.
    const Case cases[] = {
        {"in order", {{3, 1, 0, FALSE}, {3, 2, 0, FALSE}, {3, 3, 0, TRUE}}, {1, 2, 3}},
        {"count 0 at once", {{0, 0, 13, TRUE}}, {}},
        {"count 0 after one of three, in 13 bytes", {{3, 1, 0, FALSE}, {0, 0, 13, TRUE}}, {}},
        {"count 0 after one of three, whole", {{3, 1, 0, FALSE}, {0, 9, 0, TRUE}}, {}},
        {"count below the stored", {{3, 1, 0, FALSE}, {3, 2, 0, FALSE}, {1, 5, 0, TRUE}}, {5}},
        {"count equal to the stored", {{3, 1, 0, FALSE}, {3, 2, 0, FALSE}, {2, 7, 0, FALSE}, {2, 8, 0, TRUE}},
         {7, 8}},
        {"count lowered, above the stored", {{5, 1, 0, FALSE}, {5, 2, 0, FALSE}, {3, 3, 0, TRUE}}, {1, 2, 3}},
        {"count raised", {{2, 1, 0, FALSE}, {3, 2, 0, FALSE}, {3, 3, 0, TRUE}}, {1, 2, 3}},
        {"an entry cut short waits", {{2, 1, 0, FALSE}, {2, 2, 100, FALSE}, {2, 3, 0, TRUE}}, {1, 3}},
        {"a cut entry with a lower count begins anew", {{3, 1, 0, FALSE}, {1, 2, 100, FALSE}, {1, 4, 0, TRUE}},
         {4}},
        {"lists one after another", {{1, 1, 0, TRUE}, {2, 2, 0, FALSE}, {2, 3, 0, TRUE}}, {2, 3}},
        {"duplicates are kept", {{2, 6, 0, FALSE}, {2, 6, 0, TRUE}}, {6, 6}},
    };
    for (const Case& c : cases) {
        CMpListAssembly list;
        std::vector<WORD> completed;
        // Cases that expect an empty list would also match if nothing ever completed; this flag
        // tells the two apart.
        bool anyDone = false;
        for (size_t i = 0; i < c.replies.size(); ++i) {
            const Reply& step = c.replies[i];
            const Bytes d = Entry(2, 50, step.count, step.number, "p" + std::to_string(step.number));
            MpListReply r;
            ASSERT_TRUE(Parse(d, step.bytes ? step.bytes : d.size(), &r)) << c.what << " " << i;
            const BOOL done = list.Take(r);
            EXPECT_EQ(done, step.done) << c.what << " reply " << i;
            if (!done) continue;
            anyDone = true;
            EXPECT_EQ(list.List().size(), size_t(step.count)) << c.what << " reply " << i;
            EXPECT_EQ(list.Marker(), -1) << c.what << " reply " << i;
            // Only the last completed list is compared, so the numbers of an earlier one are
            // dropped here.
            completed.clear();
            for (const tagMP_INFO_DATA_TYPE& e : list.List())
                completed.push_back(e.wNumber);
        }
        EXPECT_TRUE(anyDone) << c.what;
        EXPECT_EQ(completed, c.list) << c.what;
    }
}

} // namespace
} // namespace mplist_wire_test

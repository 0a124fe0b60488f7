// Numbers typed into the number cells of every page kind, in the editor's
// tree on files on disk: a page's own limit clamps and the cell shows the
// value kept; without one, a value the field cannot hold is refused with the
// row's box and the old bytes stay; the rest is stored as typed. No typed
// number is ever stored wrapped.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace typednumbers_test {

using namespace hcfg_page_bytes;
using Bytes = std::vector<BYTE>;

namespace {

constexpr WORD kAccessProfile = 0xA5;

// Ping (0x09): target +7, pings u32 +8, delay u16 +12, size u16 +14.
const Bytes kPing = Join({{0}, Le32(4), Le16(1000), Le16(64)});
// Trace route (0x0e): target +7, hops +8, probes +10, timeout +12, port +14.
const Bytes kTraceRoute = Join({{0}, Le16(20), Le16(3), Le16(5000), Le16(33434)});
// SHDSL line probing (0x2f): four signed margins +7 to +10, then four entries.
const Bytes kProbing = {0, 0, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1};
// ATM BERT (0x1d): duration "a:b" (+9 u16, +8 u8), VPI +14, VCI u16 +12.
const Bytes kBert = Layout(26, {{8, {30}}, {9, Le16(12)}, {12, Le16(35)}, {14, {8}}});
// FTP upload table (main 0xaa): three records of 232 bytes from +5; a
// record's file size u32 at 140, probes u16 at 144.
Bytes Uploads() {
    const Bytes record = Patched(Bytes(232, 0), {{140, Le32(1000)}, {144, Le16(3)}});
    return Join({{0}, record, record, record});
}
const Bytes kUploads = Uploads();

enum class Outcome { Taken, Clamped, Refused };

struct TypedCase {
    const char* kind;
    WORD container; // 0: a main-table block
    WORD id;
    const Bytes* fields;
    int row;
    std::u16string typed;
    Outcome outcome;
    std::u16string shown; // the cell afterwards
    Patches patches;      // block offsets; none when refused
    std::vector<int> features = {};
};

} // namespace

struct TypedNumbers : HcfgPageFixture {
    void Show(const TypedCase& c) {
        if (c.container)
            ShowSubBlock(c.container, c.id, *c.fields);
        else
            ShowMainBlock(c.id, *c.fields);
        if (!c.features.empty()) {
            *page->m_pFlags = {};
            for (int f : c.features)
                (*page->m_pFlags)[f] = 1;
            page->Transfer(FALSE);
        }
    }
};

TEST_F(TypedNumbers, EveryPageKindClampsTakesOrRefusesAndNeverWraps) {
    const auto taken = Outcome::Taken, clamped = Outcome::Clamped, refused = Outcome::Refused;
    const TypedCase cases[] = {
        // A row table, u32 without a limit.
        {"pings -5", kAccessProfile, 0x09, &kPing, 2, u"-5", refused, u"4", {}},
        {"pings -1", kAccessProfile, 0x09, &kPing, 2, u"-1", refused, u"4", {}},
        {"pings past u32", kAccessProfile, 0x09, &kPing, 2, u"4294967296", refused, u"4", {}},
        {"pings largest",
         kAccessProfile,
         0x09,
         &kPing,
         2,
         u"4294967295",
         taken,
         u"4294967295",
         {{8, Le32(0xFFFFFFFFu)}}},
        {"pings 0", kAccessProfile, 0x09, &kPing, 2, u"0", taken, u"0", {{8, Le32(0)}}},
        // One reading: a thousands separator, a decimal sign, a blank
        // between digits or a word behind them is no whole number.
        {"pings 1,000", kAccessProfile, 0x09, &kPing, 2, u"1,000", refused, u"4", {}},
        {"pings 12.5", kAccessProfile, 0x09, &kPing, 2, u"12.5", refused, u"4", {}},
        {"pings 1 000", kAccessProfile, 0x09, &kPing, 2, u"1 000", refused, u"4", {}},
        {"pings 7abc", kAccessProfile, 0x09, &kPing, 2, u"7abc", refused, u"4", {}},
        {"pings +5", kAccessProfile, 0x09, &kPing, 2, u"+5", taken, u"5", {{8, Le32(5)}}},
        // A row table, u16 with the page's limits: clamped, whatever the field holds.
        {"delay 70000", kAccessProfile, 0x09, &kPing, 3, u"70000", clamped, u"9999 ms", {{12, Le16(9999)}}},
        {"delay 12 ms", kAccessProfile, 0x09, &kPing, 3, u"12 ms", clamped, u"100 ms", {{12, Le16(100)}}},
        {"delay -5", kAccessProfile, 0x09, &kPing, 3, u"-5", clamped, u"100 ms", {{12, Le16(100)}}},
        {"size 12", kAccessProfile, 0x09, &kPing, 4, u"12", clamped, u"36 Byte", {{14, Le16(36)}}},
        {"size 12.5", kAccessProfile, 0x09, &kPing, 4, u"12.5", refused, u"64 Byte", {}},
        {"size largest",
         kAccessProfile,
         0x09,
         &kPing,
         4,
         u"65535",
         taken,
         u"65535 Byte",
         {{14, Le16(65535)}}},
        {"hops 70000", kAccessProfile, 0x0e, &kTraceRoute, 2, u"70000", clamped, u"25", {{8, Le16(25)}}},
        {"timeout 12 ms",
         kAccessProfile,
         0x0e,
         &kTraceRoute,
         4,
         u"12 ms",
         clamped,
         u"50 ms",
         {{12, Le16(50)}}},
        // A limit without an upper bound: the field's width refuses.
        {"port 70000", kAccessProfile, 0x0e, &kTraceRoute, 5, u"70000", refused, u"33434", {}, {86}},
        {"port -5", kAccessProfile, 0x0e, &kTraceRoute, 5, u"-5", clamped, u"1", {{14, Le16(1)}}, {86}},
        {"port largest",
         kAccessProfile,
         0x0e,
         &kTraceRoute,
         5,
         u"65535",
         taken,
         u"65535",
         {{14, Le16(65535)}},
         {86}},
        // A numbered choice without its list, u8: the entry number from 1 to 256.
        {"entry 300", kAccessProfile, 0x09, &kPing, 1, u"300", refused, u"1", {}},
        {"entry 0", kAccessProfile, 0x09, &kPing, 1, u"0", refused, u"1", {}},
        {"entry -1", kAccessProfile, 0x09, &kPing, 1, u"-1", refused, u"1", {}},
        {"entry 256", kAccessProfile, 0x09, &kPing, 1, u"256", taken, u"256", {{7, {255}}}},
        // The family's own signed margins with their limit.
        {"margin -5", kAccessProfile, 0x2f, &kProbing, 5, u"-5 dB", taken, u"-5 dB", {{7, {0xFB}}}},
        {"margin -15", kAccessProfile, 0x2f, &kProbing, 5, u"-15", clamped, u"-10 dB", {{7, {0xF6}}}},
        {"margin 300", kAccessProfile, 0x2f, &kProbing, 6, u"300", clamped, u"21 dB", {{8, {21}}}},
        {"margin 0", kAccessProfile, 0x2f, &kProbing, 8, u"0", taken, u"0 dB", {}},
        // Single rows of a page of its own: limited numbers, and "a:b".
        {"VCI -5", kAccessProfile, 0x1d, &kBert, 3, u"-5", clamped, u"32", {{12, Le16(32)}}},
        {"VPI 300", kAccessProfile, 0x1d, &kBert, 2, u"300", clamped, u"255", {{14, {255}}}},
        {"duration 70000:5", kAccessProfile, 0x1d, &kBert, 1, u"70000:5", refused, u"12:30", {}},
        {"duration 12:300", kAccessProfile, 0x1d, &kBert, 1, u"12:300", refused, u"12:30", {}},
        {"duration 65535:255",
         kAccessProfile,
         0x1d,
         &kBert,
         1,
         u"65535:255",
         taken,
         u"65535:255",
         {{8, {255}}, {9, Le16(65535)}}},
        // A grid of records: u16 and u32 rows without a limit.
        {"probes -1", 0, 0xaa, &kUploads, 6, u"-1", refused, u"3", {}},
        {"probes 65536", 0, 0xaa, &kUploads, 6, u"65536", refused, u"3", {}},
        {"probes largest", 0, 0xaa, &kUploads, 6, u"65535", taken, u"65535", {{5 + 144, Le16(65535)}}},
        {"file size -5", 0, 0xaa, &kUploads, 3, u"-5", refused, u"1000 Byte", {}},
        {"file size largest",
         0,
         0xaa,
         &kUploads,
         3,
         u"4294967295",
         taken,
         u"4294967295 Byte",
         {{5 + 140, Le32(0xFFFFFFFFu)}}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Show(c);
        const Bytes before = PageBlock();
        if (c.outcome == refused)
            TypeRefused(c.row, c.typed);
        else
            Type(c.row, c.typed);
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        const Bytes expected = Patched(before, c.patches);
        const Bytes saved = SavedBlock(c.container ? c.container : c.id, c.container ? c.id : -1);
        EXPECT_EQ(saved, expected) << Differences(saved, expected);
    }
}

} // namespace typednumbers_test

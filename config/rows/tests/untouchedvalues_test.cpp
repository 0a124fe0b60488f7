// Values a page cannot show back exactly, and corrections across fields:
// a visit keeps the stored bytes, an edit of the row stores what it says,
// and an edit of another row leaves them alone.
#include "hcfg_page_fixture.h"

namespace untouchedvalues_test {

using namespace hcfg_page_bytes;

struct UntouchedValues : HcfgPageFixture {};

TEST_F(UntouchedValues, VisitsKeepBytesAndEditsStoreTheRow) {
    constexpr WORD kVirtualLine = 0xf9, kVoipProfile = 0xa0;
    const struct {
        const char* name;
        WORD container, id;
        Bytes payload;                            // from block offset 7
        std::function<void(UntouchedValues&)> act; // none: a visit
        Patches patches;
    } cases[] = {
        {"a VCI above 255, visited", kVirtualLine, 0x02, {5, 0x2C, 0x01, 0, 251}, {}, {}},
        {"a VCI above 255 while the VPI is edited",
         kVirtualLine,
         0x02,
         {5, 0x2C, 0x01, 0, 251},
         [](UntouchedValues& t) { t.Type(1, u"6"); },
         {{7, {6}}}},
        {"the VCI edited", kVirtualLine, 0x02, {5, 0x2C, 0x01, 0, 251},
         [](UntouchedValues& t) { t.Type(2, u"200"); }, {{8, Le16(200)}}},
        {"a jitter buffer out of order, visited", kVoipProfile, 0x1a, Join({Le16(300), Le16(20), Le16(500)}),
         {}, {}},
        {"a jitter buffer out of order, its minimum edited",
         kVoipProfile,
         0x1a,
         Join({Le16(300), Le16(20), Le16(500)}),
         [](UntouchedValues& t) { t.Type(1, u"400"); },
         {{7, Le16(20)}, {11, Le16(20)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSubBlock(c.container, c.id, c.payload);
        ExpectEditSaved([&] { if (c.act) c.act(*this); }, {}, c.patches, c.container, c.id);
    }
}

} // namespace untouchedvalues_test

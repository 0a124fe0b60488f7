// The CSV's tone table and the page agree on every per-tone record: a
// protocol of one record exports as many tone lines as the page draws
// tones, each with the record's value, at every tone count and group size
// the record's fields hold (0, 1, the values of the areas and past them, the
// u16 and u8 limits); and a pair result's profile is the least, not the
// most, the tone table holds. A VDSL count of 0 is 4,096 tones on screen,
// under the cursor, on paper and in the CSV.
#include "vdsl_host.h"

#include "../../linequal/linequalresource.h"
#include "../../linequal/tests/linequal_host.h"
#include "mpresource.h"

#include <testkit/drawrecorder.h>
#include <testkit/testkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tonelines_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// Large enough for every value area of every per-tone layout.
constexpr size_t kBodySize = 24700;

enum class Family { LineQualification, Vdsl, Gfast };

Family FamilyOf(const ToneRecordLayout& l) {
    switch (l.page) {
    case TonePage::LqBits:
    case TonePage::LqSnr:
    case TonePage::LqQln:
    case TonePage::LqHlog:
    case TonePage::LqLcl:
        return Family::LineQualification;
    case TonePage::GfastBits:
    case TonePage::GfastSnr:
    case TonePage::GfastQln:
    case TonePage::GfastHlog:
    case TonePage::VdslNoise:
        return Family::Gfast;
    default:
        return Family::Vdsl;
    }
}

// Every record type a per-tone page of the family shows.
std::vector<WORD> ToneTypes(Family family) {
    std::vector<WORD> types;
    for (WORD t = 1; t < 0x8000; ++t)
        if (const ToneRecordLayout* l = FindToneLayout(t); l && FamilyOf(*l) == family) types.push_back(t);
    return types;
}

// A body of the type with its count and group size, every value 5.
Bytes Body(const ToneRecordLayout& l, UINT count, UINT group) {
    Bytes b(kBodySize, 5);
    // No bands, no axis: what the values hold is not asked here.
    std::fill(b.begin(), b.begin() + std::min<size_t>(57, b.size()), BYTE(0));
    if (l.bandCountAt >= 0) b[size_t(l.bandCountAt)] = 0;
    if (l.maskAt >= 0) b[size_t(l.maskAt)] = 3;
    PutLittleW(b, size_t(l.toneCountAt), WORD(count));
    if (l.groupAt >= 0) b[size_t(l.groupAt)] = BYTE(group);
    return b;
}

// The tone lines of an export, past its "Ton;" line; each counted as
// holding a value when it has more than its number and separators.
struct ToneSection {
    size_t lines = 0;
    size_t withValues = 0;
    bool valuesFirst = true; // the lines with values come first
};
ToneSection ReadToneSection(const std::u16string& csv) {
    ToneSection s;
    const size_t at = csv.find(u"\nTon;");
    if (at == std::u16string::npos) return s;
    const std::vector<std::u16string> lines = viewerhost::CsvLines(csv.substr(at + 1));
    for (size_t i = 1; i < lines.size(); ++i) {
        ++s.lines;
        const std::u16string& line = lines[i];
        const size_t fields = line.find(u';');
        const bool value =
            fields != std::u16string::npos && line.find_first_not_of(u';', fields) != std::u16string::npos;
        if (value && s.withValues != s.lines - 1) s.valuesFirst = false;
        s.withValues += value ? 1 : 0;
    }
    return s;
}

struct Act : lqtest::TonePages {
    using TonePages::ClickZoomTone;
    using TonePages::PressButton;
};

const UINT kCounts[] = {0, 1, 2, 255, 256, 4095, 4096, 4097, 8192, 32767, 32768, 65535};
const UINT kGroups[] = {0, 1, 2, 16, 255};

class ToneLines : public vdsltest::VdslPages, public ::testing::WithParamInterface<Family> {};

// For each family: every type, count and group size, the CSV's tone lines
// with the record's values are the tones the page draws, and no line is
// left empty between them.
TEST_P(ToneLines, TheCsvHoldsEveryToneThePageDraws) {
    const std::filesystem::path file = tmp / "tones.csv";
    const std::vector<WORD> types = ToneTypes(GetParam());
    ASSERT_FALSE(types.empty());
    for (const WORD type : types) {
        const ToneRecordLayout& l = *FindToneLayout(type);
        for (const UINT count : kCounts) {
            for (const UINT group : kGroups) {
                if (l.groupAt < 0 && group != 1) continue;
                SCOPED_TRACE(testing::Message()
                             << "type " << type << ", " << count << " tones in groups of " << group);
                const Bytes body = Body(l, count, group);
                const Bytes record = Rec(6, type, body);
                const ToneGraphData shown = DecodeToneRecord(l.page, CMpRecordReader(record.data(), 6), type);
                const ToneSection csv = ReadToneSection(vdsltest::ExportProtocolCsv({record}, file));
                EXPECT_EQ(csv.lines, shown.tones);
                EXPECT_EQ(csv.withValues, shown.tones);
                EXPECT_TRUE(csv.valuesFirst);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ToneLines,
                         ::testing::Values(Family::LineQualification, Family::Vdsl, Family::Gfast),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return info.param == Family::LineQualification ? "LineQualification"
                                    : info.param == Family::Vdsl            ? "Vdsl"
                                                                            : "GfastAndNoise";
                         });

// The page opened as a user opens it draws what the decoding says, and the
// view's own export agrees with it: records past the profile's tones, a
// record beside a larger profile, and a count of 0.
TEST_F(ToneLines, PageAndExportOfTheViewAgreeBesideAProfile) {
    struct Case {
        WORD type;
        UINT count, group;
        BYTE profile; // of a pair result record; 251: none
        UINT lines;   // of the tone table
        UINT tones;   // the page draws
    };
    const Case cases[] = {
        {432, 8192, 2, 0, 8192, 8192},      // 8a names 2,048 tones
        {432, 65535, 16, 0, 65535, 65535},  // past 2^16 tones the areas hold
        {428, 65535, 255, 9, 65535, 65535}, // 35b names 8,192
        {433, 1000, 1, 9, 8192, 1000},      // the profile stays the least
        {341, 0, 1, 0, 4096, 4096},         // 0: 4,096 tones, past 8a's lines
        {436, 0, 1, 251, 2048, 2048},       // G.fast: 0 is its 2,048 tones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.count << " tones");
        const ToneRecordLayout& l = *FindToneLayout(c.type);
        std::vector<Bytes> records;
        if (c.profile != 251) {
            Bytes result(514, 0); // a type-587 pair result of pair 1
            result[509] = c.profile;
            records.push_back(Rec(6, 587, result));
        }
        records.push_back(Rec(6, c.type, Body(l, c.count, c.group)));
        ASSERT_NE(OpenProtocol(6, records), nullptr);
        CXdslTabContainer* pair = SelectContainer(u"Line Pair1");
        ASSERT_NE(pair, nullptr);
        CToneGraphPage* page = nullptr;
        for (int i = 0; i < pair->m_arrPages.GetSize() && !page; ++i)
            if (pair->m_arrPages[i]->m_pRecord && pair->m_arrPages[i]->m_pRecord->wType == c.type)
                page = dynamic_cast<CToneGraphPage*>(pair->m_arrPages[i]);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetData().tones, c.tones);
        const ToneSection csv = ReadToneSection(ExportCsv());
        EXPECT_EQ(csv.lines, c.lines);
        EXPECT_EQ(csv.withValues, c.tones);
    }
}

// A VDSL record stating 0 tones holds 4,096: the page draws them and reads
// the last after ">|" and a click, the CSV has a line with its value for
// each, and the page prints.
TEST_F(ToneLines, ACountOfZeroIsFourThousandNinetySixTones) {
    for (const WORD type : ToneTypes(Family::Vdsl)) {
        const ToneRecordLayout& l = *FindToneLayout(type);
        SCOPED_TRACE(testing::Message() << "type " << type);
        const Bytes body = Body(l, 0, 1);
        ASSERT_NE(OpenProtocol(6, {Rec(6, type, body)}), nullptr);
        CMDlgView* shown = nullptr;
        if (CXdslTabContainer* pair = SelectContainer(u"Line Pair1"))
            shown = pair->m_pActivePage;
        else
            shown = SelectInGroup(u"Line Result", type);
        auto* page = dynamic_cast<CToneGraphPage*>(shown);
        ASSERT_NE(page, nullptr);
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(page->GetData().tones, 4096u);
        EXPECT_EQ(page->Overview().m_nTones, 4096u);
        Act::PressButton(page, IDC_TONE_ZOOM_TO_END);
        EXPECT_EQ(page->Zoom().m_nZoomLast, 4095u);
        Act::ClickZoomTone(page, 4095);
        EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"4095"));
        const ToneSection csv = ReadToneSection(ExportCsv());
        EXPECT_EQ(csv.lines, 4096u);
        EXPECT_EQ(csv.withValues, 4096u);
        viewerhost::PdfPrinter printer(tmp);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_TRUE(std::filesystem::exists(printer.Pdf()));
    }
}

} // namespace
} // namespace tonelines_test

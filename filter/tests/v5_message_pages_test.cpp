// The V5 message pages: edited, saved and loaded into a fresh record, they
// give the decoder's verdicts on V5 frames.
#include "verdict_host.h"

using namespace filtertest;

namespace v5_message_pages_test {

constexpr int kPstnMesPage = 1276;
constexpr int kPstn = 8176, kBcc = 8178;
constexpr BYTE kStatusEnquiry = 12, kEstablish = 0;

struct V5MessageCase {
    const char* name;
    std::function<void(HWND page)> edit; // after "filter active" is ticked
    std::vector<Bytes> pass, fail;
};

void PrintTo(const V5MessageCase& c, std::ostream* os) {
    *os << c.name;
}

NodePath PstnMessages() {
    NodePath path = kLayer3;
    path.push_back(u"PSTN protocol");
    path.push_back(u"Messages ");
    return path;
}

class V5MessagePages : public VerdictHost, public ::testing::WithParamInterface<V5MessageCase> {};

TEST_P(V5MessagePages, SavedFilterGivesThePageVerdicts) {
    const V5MessageCase& c = GetParam();
    Prepare(1);
    ExpectSavedVerdicts(PstnMessages(), kPstnMesPage, c.edit, c.pass, c.fail, 8);
}

const V5MessageCase kV5MessageCases[] = {
    {"HideModeWithOnlyStatusEnquiryTicked",
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         kit::Click(kit::FindControl(p, 1052)); // None
         HWND list = kit::FindControl(p, 1093);
         kit::ToggleCheckListRow(list, RowOfCode(list, kStatusEnquiry));
     },
     {V5Frame(kPstn, kEstablish), V5Frame(kBcc, kStatusEnquiry)},
     {V5Frame(kPstn, kStatusEnquiry)}},
    {"ShowModeExtraTypeOverridesItsRow",
     [](HWND p) {
         HWND list = kit::FindControl(p, 1093);
         kit::ToggleCheckListRow(list, RowOfCode(list, kEstablish));
         kit::ToggleCheckListRow(list, RowOfCode(list, kStatusEnquiry));
         kit::Click(kit::FindControl(p, 1040));
         SetDlgItemTextW(p, 1092, u"12");
     },
     {V5Frame(kPstn, kStatusEnquiry), V5Frame(kPstn, 2)},
     {V5Frame(kPstn, kEstablish)}},
    {"HideModeExtraTypeOverridesItsRow",
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         kit::Click(kit::FindControl(p, 1052));
         kit::Click(kit::FindControl(p, 1040));
         SetDlgItemTextW(p, 1092, u"12");
     },
     {V5Frame(kPstn, kEstablish)},
     {V5Frame(kPstn, kStatusEnquiry)}},
};

INSTANTIATE_TEST_SUITE_P(Edits, V5MessagePages, ::testing::ValuesIn(kV5MessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh record shows the nine PSTN message types ticked in show mode,
// storing them leaves every flag 1; Default while the page shows keeps nine
// rows; with the PSTN class deselected the page is greyed.
TEST_F(VerdictHost, V5MessagePageDefaultsAndGate) {
    Prepare(1);
    std::vector<int> counts;
    std::vector<BOOL> enabled;
    auto look = [&](HWND dlg) {
        HWND page = PageOf(dlg, kPstnMesPage);
        ASSERT_NE(page, nullptr);
        counts.push_back(int(SendMessageW(kit::FindControl(page, 1093), LB_GETCOUNT, 0, 0)));
        enabled.push_back(IsWindowEnabled(kit::FindControl(page, 1039)));
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1106)), BST_CHECKED);
    };
    Select(PstnMessages());
    Step(look);
    PressButton(1053); // Default
    Step(look);
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(counts, (std::vector<int>{9, 9}));
    EXPECT_EQ(enabled, (std::vector<BOOL>{TRUE, TRUE}));
    for (int type = 0; type < 256; ++type)
        EXPECT_EQ(+rec->v5[V5EF_PSTN].standard[type], 1u) << type;

    // A new view: the switches above the page on, the PSTN class deselected.
    ResetStates();
    rec->ef.pass[V5EF_PSTN] = 0;
    rec->dataActive = 1;
    rec->protocolActive = 1;
    rec->frameActive = 1;
    rec->v5Layer3Active = 1;
    rec->v5[V5EF_PSTN].active = 1;
    rec->v5[V5EF_PSTN].msgActive = 1;
    rec->v5[V5EF_PSTN].standard[kStatusEnquiry] = 0;
    enabled.clear();
    Select(PstnMessages());
    Step(look);
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE}));
    EXPECT_EQ(+rec->v5[V5EF_PSTN].active, 1u);
    EXPECT_EQ(+rec->v5[V5EF_PSTN].msgActive, 1u);
    EXPECT_EQ(+rec->v5[V5EF_PSTN].standard[kStatusEnquiry], 0u);
    EXPECT_EQ(+rec->v5[V5EF_PSTN].standard[kEstablish], 1u);
}

// PSTN element page: no row ticked, the variable-length extra 16 ticked:
// only frames that carry element 16 pass.
TEST_F(VerdictHost, V5ElementPageExtraCodeSelectsTheFrames) {
    Prepare(1);
    NodePath path = kLayer3;
    path.push_back(u"PSTN protocol");
    path.push_back(u"Info elements ");
    ExpectSavedVerdicts(
        path, 1285,
        [](HWND page) {
            EXPECT_EQ(SendMessageW(kit::FindControl(page, 1093), LB_GETCOUNT, 0, 0), 5);
            EXPECT_EQ(SendMessageW(kit::FindControl(page, 1103), LB_GETCOUNT, 0, 0), 13);
            kit::Click(kit::FindControl(page, 1052));
            kit::Click(kit::FindControl(page, 1086));
            kit::Click(kit::FindControl(page, 1122));
            SetDlgItemTextW(page, 1124, u"16");
        },
        {V5Frame(kPstn, 2, {0x10, 0x01, 0x80}), V5Frame(kBcc, 0x20)},
        {V5Frame(kPstn, 2, {0x11, 0x01, 0x80}), V5Frame(kPstn, 2)}, 8);
}

// The Link control element page lists one variable-length element (48) and
// no single-octet one; the buttons of the empty list do nothing.
TEST_F(VerdictHost, V5LinkElementPageHasOneRow) {
    Prepare(1);
    NodePath path = kLayer3;
    path.push_back(u"Link protocol");
    path.push_back(u"Info elements     ");
    std::vector<LRESULT> seen;
    Select(path);
    Step([&seen](HWND dlg) {
        HWND page = PageOf(dlg, 1284);
        ASSERT_NE(page, nullptr);
        kit::Click(kit::FindControl(page, 1039));
        kit::Click(kit::FindControl(page, 1053)); // Invers on the empty list
        HWND variable = kit::FindControl(page, 1103);
        seen = {SendMessageW(kit::FindControl(page, 1093), LB_GETCOUNT, 0, 0),
                SendMessageW(variable, LB_GETCOUNT, 0, 0), SendMessageW(variable, LB_GETITEMDATA, 0, 0)};
        kit::ToggleCheckListRow(variable, 0);
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(seen, (std::vector<LRESULT>{0, 1, 48}));
    EXPECT_EQ(+rec->v5[V5EF_LINK].variable[48], 0u);
    EXPECT_EQ(+rec->v5[V5EF_LINK].variable[49], 1u); // unlisted: kept
    EXPECT_EQ(+rec->v5[V5EF_LINK].ieActive, 1u);
}

} // namespace v5_message_pages_test

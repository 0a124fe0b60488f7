// The ISDN information-element pages and their codeset tabs: what a user
// edits on them, saved and loaded into a fresh record, is what the decoder's
// Filter then applies; the pages' own states on load, reload and tab change.
#include "verdict_host.h"

#include "../filter_info.h"

using namespace filtertest;

namespace element_pages_test {

constexpr int kQ931Page = 1231, k1tr6N0Page = 1225, kQ931Codeset0 = 1232, k1tr6N0Codeset0 = 1248;
constexpr BYTE kQ931 = 0x08, kSetupType = 0x05;
// Elements: bearer capability and channel identification in codeset 0,
// charge advice in codeset 6; locking and non-locking shifts to codeset 6.
constexpr BYTE kBearer = 0x04, kChannel = 0x18, kChargeAdvice = 0x1A, kLockTo6 = 0x96, kOnceTo6 = 0x9E;

// Clicks take effect when the step that made them has ended.
void ClickNow(HWND page, int id) {
    kit::Click(kit::FindControl(page, id));
}

// Clicks the tab of codeset n as a user would.
void ChooseTab(HWND page, int codeset) {
    HWND tabs = kit::FindControl(page, 1112);
    RECT r{};
    SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(codeset), LPARAM(&r));
    kit::ClickAt(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

HWND LiveCodeset(HWND page, int codeset, int firstTemplate = kQ931Codeset0) {
    kit::Query q;
    q.templateId = firstTemplate + codeset;
    return kit::Find(q, page);
}

void Tick(HWND codesetPage, int listId, unsigned code) {
    HWND list = kit::FindControl(codesetPage, listId);
    const int row = RowOfCode(list, code);
    ASSERT_GE(row, 0) << "no row of code " << code;
    kit::ToggleCheckListRow(list, row);
}

// Unticks every row of both lists of a codeset page.
void NoRows(HWND codesetPage) {
    ClickNow(codesetPage, 1052);
    ClickNow(codesetPage, 1086);
}

struct ElementCase {
    const char* name;
    std::function<void(HWND page)> edit; // after "filter active" is ticked
    std::vector<Bytes> pass, fail;
};

void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << c.name;
}

class ElementPages : public VerdictHost, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementPages, SavedFilterGivesThePageVerdicts) {
    const ElementCase& c = GetParam();
    ExpectSavedVerdicts(BasicCall(false, {u"Info elements", u"Q.931 "}), kQ931Page, c.edit, c.pass, c.fail,
                        8);
}

const ElementCase kElementCases[] = {
    {"MessageWithoutElementsRejectedWhileActive",
     [](HWND) {},
     {IFrame(kQ931, kSetupType, {kBearer, 1, 0x80})},
     {IFrame(kQ931, kSetupType)}},
    {"ShiftSelectsTheCodesetOfTheNextElement",
     [](HWND p) { NoRows(LiveCodeset(p, 0)); }, // codeset 6 keeps its defaults
     {IFrame(kQ931, kSetupType, {kLockTo6, kChargeAdvice, 1, 0}),
      IFrame(kQ931, kSetupType, {kOnceTo6, kChargeAdvice, 1, 0, kBearer, 1, 0x80})},
     {IFrame(kQ931, kSetupType, {kBearer, 1, 0x80}),
      IFrame(kQ931, kSetupType, {kOnceTo6, kBearer, 1, 0x80, kChargeAdvice, 1, 0})}},
    {"ExtraCodesDoNotChangeTheVerdict",
     [](HWND p) {
         HWND cs0 = LiveCodeset(p, 0);
         NoRows(cs0);
         kit::Click(kit::FindControl(cs0, 1064));
         SetDlgItemTextW(cs0, 1049, u"4");
         kit::Click(kit::FindControl(cs0, 1063));
         SetDlgItemTextW(cs0, 1092, u"300");
     },
     {},
     {IFrame(kQ931, kSetupType, {kBearer, 1, 0x80})}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ElementPages, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows changed on the tab of codeset 0 and, after a tab switch, on that of
// codeset 6 are both kept: the page of the tab left is stored before it
// goes. The saved filter gives the verdicts of both.
TEST_F(VerdictHost, CodesetRowsKeptAcrossTabSwitch) {
    Select(BasicCall(false, {u"Info elements", u"Q.931 "}));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        ASSERT_NE(page, nullptr);
        ClickNow(page, 1039);
        HWND cs0 = LiveCodeset(page, 0);
        ASSERT_NE(cs0, nullptr);
        NoRows(cs0);
        Tick(cs0, 1103, kBearer);
        ChooseTab(page, 6);
    });
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        EXPECT_EQ(LiveCodeset(page, 0), nullptr);
        HWND cs6 = LiveCodeset(page, 6);
        ASSERT_NE(cs6, nullptr);
        NoRows(cs6);
        Tick(cs6, 1103, kChargeAdvice);
    });
    SaveAs(u"codesets.flt");
    PressButton(IDOK);
    ASSERT_EQ(Edit(Wide(folder_.path()).c_str()), IDOK);
    auto loaded = LoadSaved("codesets.flt");
    const std::vector<Bytes> pass = {IFrame(kQ931, kSetupType, {kBearer, 1, 0x80}),
                                     IFrame(kQ931, kSetupType, {kLockTo6, kChargeAdvice, 1, 0})};
    const std::vector<Bytes> fail = {
        IFrame(kQ931, kSetupType, {kChannel, 1, 0x81}), IFrame(kQ931, kSetupType, {kChargeAdvice, 1, 0}),
        IFrame(kQ931, kSetupType, {kLockTo6, kBearer, 1, 0x80}), IFrame(kQ931, kSetupType)};
    for (const FILTER_SETTINGS* record : {rec.get(), loaded.get()}) {
        for (size_t i = 0; i < pass.size(); ++i)
            EXPECT_EQ(Judge(*record, pass[i]), 1u) << "pass " << i;
        for (size_t i = 0; i < fail.size(); ++i)
            EXPECT_EQ(Judge(*record, fail[i]), 0u) << "fail " << i;
    }
}

// The extras typed on a codeset page are stored as typed (a code above 127
// too) and shown again after a tab switch; only the listed codes' flags are
// written.
TEST_F(VerdictHost, CodesetExtrasAreKeptAndOnlyListedFlagsWritten) {
    FILTER_CODESET& cs3 = rec->infoElements[FILTER_PROT_Q931].codeset[3];
    cs3.variable[0x50] = 7; // no codeset-3 row shows it
    Select(BasicCall(false, {u"Info elements", u"Q.931 "}));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        ASSERT_NE(page, nullptr);
        ClickNow(page, 1039);
        ChooseTab(page, 3);
    });
    Step([](HWND dlg) {
        HWND cs3Page = LiveCodeset(PageOf(dlg, kQ931Page), 3);
        ASSERT_NE(cs3Page, nullptr);
        EXPECT_EQ(SendDlgItemMessageW(cs3Page, 1103, LB_GETCOUNT, 0, 0), 0);
        ASSERT_EQ(SendDlgItemMessageW(cs3Page, 1093, LB_GETCOUNT, 0, 0), 1); // Shift only
        ClickNow(cs3Page, 1052);
        ClickNow(cs3Page, 1063);
    });
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        SetDlgItemTextW(LiveCodeset(page, 3), 1092, u"300");
        ChooseTab(page, 0);
    });
    Step([](HWND dlg) { ChooseTab(PageOf(dlg, kQ931Page), 3); });
    Step([](HWND dlg) {
        HWND again = LiveCodeset(PageOf(dlg, kQ931Page), 3);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(kit::Text(kit::FindControl(again, 1092)), u"300");
        EXPECT_EQ(kit::CheckState(kit::FindControl(again, 1063)), BST_CHECKED);
        EXPECT_TRUE(IsWindowEnabled(kit::FindControl(again, 1092)));
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+cs3.singleOctetExtraOn, 1u);
    EXPECT_EQ(+cs3.singleOctetExtraCode, 300u);
    EXPECT_EQ(+cs3.singleOctet[16], 0u);
    EXPECT_EQ(+cs3.variable[0x50], 7u);
    EXPECT_EQ(+rec->infoElements[FILTER_PROT_Q931].active, 1u);
}

// A fresh record: eight tabs, the page inactive and its codeset page
// greyed, every listed row ticked, extras off at 0; the 1TR6 codeset-0 rows
// stand in list order, each with its own code. Ticking the active box
// enables the live codeset page at once, clearing it greys it again, and a
// tab chosen while it is clear comes greyed. Default while codeset 6 shows
// keeps that tab and its rows once.
TEST_F(VerdictHost, ElementPageStatesOnLoadTabsAndDefault) {
    std::vector<unsigned> listed;
    const auto* tables = static_cast<const qx::filter::ProtTables*>(info_[qx::filter::kInfo1tr6N0]);
    qx::filter::ForEachIe(tables->variable[0], [&](unsigned code) { listed.push_back(code); });
    ASSERT_GE(listed.size(), 4u);
    auto page = [](HWND dlg) { return PageOf(dlg, k1tr6N0Page); };
    auto variableOf = [&](HWND dlg, int codeset) {
        return kit::FindControl(LiveCodeset(page(dlg), codeset, k1tr6N0Codeset0), 1103);
    };
    Select(BasicCall(false, {u"Info elements", u"1TR6_N0 "}));
    Step([&](HWND dlg) {
        ASSERT_NE(page(dlg), nullptr);
        HWND tabs = kit::FindControl(page(dlg), 1112);
        ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 8);
        WCHAR caption[16] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 16;
        SendMessageW(tabs, TCM_GETITEMW, 7, LPARAM(&item));
        EXPECT_EQ(std::u16string(caption), u"CS 7");
        EXPECT_EQ(kit::CheckState(kit::FindControl(page(dlg), 1039)), BST_UNCHECKED);
        HWND cs0 = LiveCodeset(page(dlg), 0, k1tr6N0Codeset0);
        ASSERT_NE(cs0, nullptr);
        HWND variable = kit::FindControl(cs0, 1103);
        ASSERT_EQ(SendMessageW(variable, LB_GETCOUNT, 0, 0), LRESULT(listed.size()));
        for (size_t row = 0; row < listed.size(); ++row) {
            EXPECT_EQ(SendMessageW(variable, LB_GETITEMDATA, row, 0), LRESULT(listed[row]));
            EXPECT_EQ(SendMessageW(variable, LB_GETSEL, row, 0), 0);
        }
        WCHAR text[64] = {};
        SendMessageW(variable, LB_GETTEXT, 0, LPARAM(text));
        EXPECT_EQ(std::u16string(text).substr(0, 7), u"   8   ");
        EXPECT_EQ(kit::CheckState(kit::FindControl(cs0, 1063)), BST_UNCHECKED);
        EXPECT_EQ(kit::Text(kit::FindControl(cs0, 1092)), u"0");
        EXPECT_FALSE(IsWindowEnabled(variable));
        ClickNow(page(dlg), 1039);
    });
    Step([&](HWND dlg) {
        EXPECT_TRUE(IsWindowEnabled(variableOf(dlg, 0)));
        ClickNow(page(dlg), 1039);
    });
    Step([&](HWND dlg) {
        EXPECT_FALSE(IsWindowEnabled(variableOf(dlg, 0)));
        ChooseTab(page(dlg), 6);
    });
    Step([&](HWND dlg) {
        HWND variable = variableOf(dlg, 6);
        ASSERT_NE(variable, nullptr);
        EXPECT_FALSE(IsWindowEnabled(variable));
        EXPECT_GT(SendMessageW(variable, LB_GETCOUNT, 0, 0), 0);
    });
    int rows6 = 0;
    qx::filter::ForEachIe(tables->variable[6], [&](unsigned) { ++rows6; });
    for (int round = 0; round < 2; ++round) {
        PressButton(1053);
        Step([&](HWND dlg) {
            ASSERT_NE(page(dlg), nullptr);
            EXPECT_EQ(SendMessageW(kit::FindControl(page(dlg), 1112), TCM_GETCURSEL, 0, 0), 6);
            EXPECT_EQ(SendMessageW(variableOf(dlg, 6), LB_GETCOUNT, 0, 0), rows6);
            EXPECT_EQ(LiveCodeset(page(dlg), 0, k1tr6N0Codeset0), nullptr);
        });
    }
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
}

// The page renders with its tabs and the live codeset page.
TEST_F(VerdictHost, ElementPageRendersToPng) {
    const std::string png = folder_.File("elements.png");
    bool rendered = false;
    Select(BasicCall(false, {u"Info elements", u"Q.931 "}));
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        ASSERT_NE(page, nullptr);
        rendered = kit::RenderToPng(page, png);
    });
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
    EXPECT_TRUE(rendered);
    EXPECT_GT(ReadBytes(png).size(), 100u);
}

} // namespace element_pages_test

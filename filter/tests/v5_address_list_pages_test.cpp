// The "Layer 2 EF" and V5 Control address pages: check lists of address
// kinds beside explicit addresses, edited, saved and loaded, as the decoder
// then judges them; the rows that follow the address boxes.
#include "verdict_host.h"

using namespace filtertest;

namespace v5_address_list_pages_test {

constexpr int kEfPage = 1275, kControlPage = 1287;
constexpr int kPstn = 8176, kControl = 8177, kBcc = 8178;
constexpr BYTE kPortControl = 0x10;

const NodePath kEfNode = {u"Filter", u"Data", u"Protocol oriented", u"Frame oriented", u"Layer 2 EF"};
NodePath ControlAddressNode() {
    NodePath p = kLayer3;
    p.push_back(u"Control protocol");
    p.push_back(u"Address ");
    return p;
}

// A Control protocol frame with the two layer-3 address octets given.
Bytes ControlFrame(BYTE high, BYTE low) {
    Bytes b = V5Frame(kControl, kPortControl);
    b[6] = high;
    b[7] = low;
    return b;
}
// ISDN-type address n (n below 128), PSTN-type address n (below 256), the
// common control function 8177.
Bytes IsdnPort(int n) {
    return ControlFrame(0x00, BYTE(n << 1));
}
Bytes PstnPort(int n) {
    return ControlFrame(0x01, BYTE(n));
}
Bytes CommonControl() {
    return ControlFrame(0xFC, 0xE2);
}

void Row(HWND page, int row) {
    kit::ToggleCheckListRow(kit::FindControl(page, 1093), row);
}
void Entry(HWND page, int check, int edit, const char16_t* value) {
    kit::Click(kit::FindControl(page, check));
    SetDlgItemTextW(page, edit, value);
}

struct ListCase {
    const char* name;
    bool control;                        // the Control address page, else Layer 2 EF
    std::function<void(HWND page)> edit; // after "filter active" is ticked
    std::vector<Bytes> pass, fail;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class AddressListPages : public VerdictHost, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AddressListPages, SavedFilterGivesThePageVerdicts) {
    const ListCase& c = GetParam();
    Prepare(1);
    if (c.control)
        ExpectSavedVerdicts(ControlAddressNode(), kControlPage, c.edit, c.pass, c.fail, 8);
    else
        ExpectSavedVerdicts(kEfNode, kEfPage, c.edit, c.pass, c.fail, 8);
}

const ListCase kListCases[] = {
    {"EfPstnDeselected",
     false,
     [](HWND p) { Row(p, 1); },
     {V5Frame(kBcc, 0x20), V5Frame(kControl, kPortControl), V5Frame(100, 0x05)},
     {V5Frame(kPstn, 0x00)}},
    {"EfSameSelectionInHideMode",
     false,
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         Row(p, 1);
     },
     {V5Frame(kPstn, 0x00)},
     {V5Frame(kBcc, 0x20), V5Frame(100, 0x05), V5Frame(8185, 0x00)}},
    {"EfIsdnFunctionAddress",
     false,
     [](HWND p) { Entry(p, 1126, 1129, u"100"); },
     {V5Frame(100, 0x05), V5Frame(kBcc, 0x20)},
     {V5Frame(101, 0x05)}},
    {"ControlPstnIsdnAndCommonAddresses",
     true,
     [](HWND p) {
         Entry(p, 1125, 1128, u"1");
         Entry(p, 1131, 1097, u"3");
         Row(p, 2);
     },
     {IsdnPort(1), PstnPort(3), V5Frame(kBcc, 0x20)},
     {IsdnPort(2), PstnPort(4), CommonControl()}},
    {"ControlHideMode",
     true,
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         Entry(p, 1127, 1130, u"1");
     },
     {IsdnPort(2)},
     {IsdnPort(1), PstnPort(3), CommonControl()}},
};

INSTANTIATE_TEST_SUITE_P(Edits, AddressListPages, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticking an ISDN function address turns row 0 indeterminate, "Invers"
// leaves it and flips the other rows; a stored 2 loads indeterminate in
// hide mode too, and unticking the last address box checks row 0 again.
TEST_F(VerdictHost, EfRowZeroFollowsTheAddressBoxes) {
    Prepare(1);
    Select(kEfNode);
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kEfPage);
        ASSERT_NE(page, nullptr);
        kit::Click(kit::FindControl(page, 1039));
        kit::Click(kit::FindControl(page, 1125));
        kit::Click(kit::FindControl(page, 1051));
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->ef.pass[V5EF_ISDN], 2u);
    for (int c = 0; c < V5EF_ISDN; ++c)
        EXPECT_EQ(+rec->ef.pass[c], 0u) << c;
    EXPECT_EQ(+rec->ef.isdnAddr[0].on, 1u);

    rec->ef.mode = 7; // any nonzero mode is hide mode
    Select(kEfNode);
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kEfPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1107)), BST_CHECKED);
        kit::Click(kit::FindControl(page, 1051)); // hide mode: flags 0 show checked, flip to unchecked
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->ef.mode, 1u);
    EXPECT_EQ(+rec->ef.pass[V5EF_ISDN], 2u);
    for (int c = 0; c < V5EF_ISDN; ++c)
        EXPECT_EQ(+rec->ef.pass[c], 1u) << c;

    Select(kEfNode);
    Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, kEfPage), 1125)); });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->ef.isdnAddr[0].on, 0u);
    EXPECT_EQ(+rec->ef.pass[V5EF_ISDN], 0u); // checked, stored inverted in hide mode
}

// The rows: the EF list from the decoder's protocol list, the Control list
// of port kinds; Default twice while each page shows leaves them once. The
// Control page is greyed while its class is deselected on Layer 2 EF; its
// "Invers" button is never greyed.
TEST_F(VerdictHost, AddressListRowsAndDefault) {
    Prepare(1);
    rec->ef.pass[V5EF_CONTROL] = 0;
    auto rowText = [](HWND list, int row) {
        WCHAR text[128] = {};
        SendMessageW(list, LB_GETTEXT, WPARAM(row), LPARAM(text));
        return std::u16string(text);
    };
    Select(ControlAddressNode());
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, kControlPage);
        ASSERT_NE(page, nullptr);
        HWND list = kit::FindControl(page, 1093);
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(rowText(list, 2), u" Common (8177)");
        EXPECT_FALSE(IsWindowEnabled(kit::FindControl(page, 1039)));
        EXPECT_FALSE(IsWindowEnabled(list));
        EXPECT_TRUE(IsWindowEnabled(kit::FindControl(page, 1051)));
    });
    Select(kEfNode);
    Step([&](HWND dlg) {
        HWND list = kit::FindControl(PageOf(dlg, kEfPage), 1093);
        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 7);
        EXPECT_EQ(rowText(list, 0), u" 0-8175        ISDN");
        EXPECT_EQ(rowText(list, 1), u" 8176           PSTN signalling");
        EXPECT_EQ(rowText(list, 5), u" 8180           Link control protocol");
        EXPECT_EQ(rowText(list, 6), u" 8181-8191  reserved");
    });
    for (int round = 0; round < 2; ++round) {
        PressButton(1053);
        Step([&](HWND dlg) {
            EXPECT_EQ(SendMessageW(kit::FindControl(PageOf(dlg, kEfPage), 1093), LB_GETCOUNT, 0, 0), 7);
        });
    }
    Select(ControlAddressNode());
    for (int round = 0; round < 2; ++round) {
        PressButton(1053);
        Step([&](HWND dlg) {
            EXPECT_EQ(SendMessageW(kit::FindControl(PageOf(dlg, kControlPage), 1093), LB_GETCOUNT, 0, 0), 3);
        });
    }
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
}

TEST_F(VerdictHost, EfPageRendersToPng) {
    Prepare(1);
    const std::string png = folder_.File("ef.png");
    bool rendered = false;
    Select(kEfNode);
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, kEfPage);
        ASSERT_NE(page, nullptr);
        rendered = kit::RenderToPng(page, png);
    });
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
    EXPECT_TRUE(rendered);
    EXPECT_GT(ReadBytes(png).size(), 100u);
}

} // namespace v5_address_list_pages_test

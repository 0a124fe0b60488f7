// The V5 address pages: explicit layer-3 addresses in show or hide mode,
// edited, saved and loaded, as the decoder then judges them.
#include "verdict_host.h"

using namespace filtertest;

namespace v5_address_pages_test {

constexpr int kLinkAddressPage = 1290;
constexpr int kLink = 8180, kBcc = 8178;
constexpr BYTE kLinkMessage = 0x30;

struct AddressCase {
    const char* name;
    std::function<void(HWND page)> edit; // after "filter active" is ticked
    std::vector<Bytes> pass, fail;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class V5AddressPages : public VerdictHost, public ::testing::WithParamInterface<AddressCase> {};

void Entry(HWND page, int check, int edit, const char16_t* value) {
    kit::Click(kit::FindControl(page, check));
    SetDlgItemTextW(page, edit, value);
}

// Every frame built here carries link id 3.
TEST_P(V5AddressPages, SavedFilterGivesThePageVerdicts) {
    const AddressCase& c = GetParam();
    Prepare(1);
    NodePath path = kLayer3;
    path.push_back(u"Link protocol");
    path.push_back(u"Address    ");
    ExpectSavedVerdicts(path, kLinkAddressPage, c.edit, c.pass, c.fail, 8);
}

const AddressCase kAddressCases[] = {
    {"ShowModeThirdEntryMatches",
     [](HWND p) { Entry(p, 1134, 1137, u"3"); },
     {V5Frame(kLink, kLinkMessage), V5Frame(kBcc, 0x20)},
     {}},
    {"ShowModeOtherIdRejects",
     [](HWND p) { Entry(p, 1132, 1135, u"4"); },
     {V5Frame(kBcc, 0x20)},
     {V5Frame(kLink, kLinkMessage)}},
    {"ShowModeWithoutEntryRejectsAll", [](HWND) {}, {V5Frame(kBcc, 0x20)}, {V5Frame(kLink, kLinkMessage)}},
    {"HideModeMatchRejects",
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         Entry(p, 1132, 1135, u"3");
     },
     {V5Frame(kBcc, 0x20)},
     {V5Frame(kLink, kLinkMessage)}},
};

INSTANTIATE_TEST_SUITE_P(Edits, V5AddressPages, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Values of any size are kept, the entries' middle word is never written,
// and a greyed page (class deselected on layer 2 EF) stores what it shows.
TEST_F(VerdictHost, V5AddressPageKeepsValuesAndTheMiddleWord) {
    Prepare(1);
    rec->ef.pass[V5EF_BCC] = 0;
    FILTER_V5_PROTOCOL& bcc = rec->v5[V5EF_BCC];
    bcc.addrMode = 5;
    for (int i = 0; i < 3; ++i) {
        bcc.addr[i].on = 1;
        bcc.addr[i].reserved = 0xDEADBEEF;
        bcc.addr[i].value = 0xFFFFFFF0u + DWORD(i);
    }
    BOOL enabled = TRUE;
    NodePath path = kLayer3;
    path.push_back(u"BCC protocol");
    path.push_back(u"Address  ");
    Select(path);
    Step([&enabled](HWND dlg) {
        HWND page = PageOf(dlg, 1288);
        ASSERT_NE(page, nullptr);
        enabled =
            IsWindowEnabled(kit::FindControl(page, 1039)) || IsWindowEnabled(kit::FindControl(page, 1115));
        EXPECT_EQ(kit::Text(kit::FindControl(page, 1118)), u"4294967280");
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1107)), BST_CHECKED);
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(+bcc.addrMode, 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(+bcc.addr[i].on, 1u);
        EXPECT_EQ(+bcc.addr[i].reserved, 0xDEADBEEFu);
        EXPECT_EQ(+bcc.addr[i].value, 0xFFFFFFF0u + DWORD(i));
    }
}

} // namespace v5_address_pages_test

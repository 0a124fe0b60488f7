// The ISDN message pages: what a user edits on them, saved and loaded into
// a fresh record, is what the decoder's Filter then applies.
#include "verdict_host.h"

#include "../filter_info.h"
#include "../record_words.h"

using namespace filtertest;

namespace message_pages_test {

constexpr int kQ931Page = 1230, k1tr6N0Page = 1224, kCornetPage = 1228;
constexpr BYTE kQ931 = 0x08, k1tr6N0 = 0x40;
constexpr BYTE kSetupType = 0x05, kConnectType = 0x07, kRegister = 0x64, kRegisterAck = 0x6C;

void Untick(HWND page, int listId, unsigned code) {
    HWND list = kit::FindControl(page, listId);
    const int row = RowOfCode(list, code);
    ASSERT_GE(row, 0) << "no row of code " << code;
    kit::ToggleCheckListRow(list, row);
}

void TypeExtra(HWND page, int checkId, int editId, const char16_t* type) {
    kit::Click(kit::FindControl(page, checkId));
    SetDlgItemTextW(page, editId, type);
}

struct MessageCase {
    const char* name;
    const char16_t* node;
    int page;
    std::function<void(HWND page)> edit; // after "filter active" is ticked
    std::vector<Bytes> pass, fail;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessagePages : public VerdictHost, public ::testing::WithParamInterface<MessageCase> {};

// Each filter, edited on its page, saved, and loaded into a fresh record,
// gives the verdicts the page showed; the record handed back on OK gives
// the same.
TEST_P(MessagePages, SavedFilterGivesThePageVerdicts) {
    const MessageCase& c = GetParam();
    ExpectSavedVerdicts(BasicCall(false, {u"Messages", c.node}), c.page, c.edit, c.pass, c.fail, 7);
}

const MessageCase kMessageCases[] = {
    {"ShowModeWithSetupUnticked",
     u"Q.931",
     kQ931Page,
     [](HWND p) { Untick(p, 1093, kSetupType); },
     {IFrame(kQ931, kConnectType), IFrame(kQ931, 0, {kRegister})},
     {IFrame(kQ931, kSetupType)}},
    {"HideModeWithNoRowTicked",
     u"Q.931",
     kQ931Page,
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         kit::Click(kit::FindControl(p, 1052));
         kit::Click(kit::FindControl(p, 1086));
     },
     {IFrame(kQ931, kSetupType), IFrame(kQ931, kConnectType), IFrame(kQ931, 0, {kRegister}),
      IFrame(kQ931, 0xFE)},
     {}},
    {"NationalMessageAfterTheEscape",
     u"Q.931",
     kQ931Page,
     [](HWND p) { Untick(p, 1103, kRegister); },
     {IFrame(kQ931, 0, {kRegisterAck}), IFrame(kQ931, kSetupType)},
     {IFrame(kQ931, 0, {kRegister})}},
    {"ShowModeExtraOverridesItsRow",
     u"Q.931",
     kQ931Page,
     [](HWND p) {
         Untick(p, 1093, kSetupType);
         TypeExtra(p, 1063, 1092, u"5");
     },
     {IFrame(kQ931, kSetupType)},
     {}},
    {"HideModeExtraOverridesItsRow",
     u"Q.931",
     kQ931Page,
     [](HWND p) {
         kit::Click(kit::FindControl(p, 1107));
         kit::Click(kit::FindControl(p, 1052)); // no row ticked: all pass
         kit::Click(kit::FindControl(p, 1086));
         TypeExtra(p, 1063, 1092, u"5");
         TypeExtra(p, 1064, 1049, u"100"); // 0x64
     },
     {IFrame(kQ931, kConnectType), IFrame(kQ931, 0, {kRegisterAck})},
     {IFrame(kQ931, kSetupType), IFrame(kQ931, 0, {kRegister})}},
    {"OneTr6N0MessageTypeZeroInShowMode",
     u"1TR6_N0",
     k1tr6N0Page,
     [](HWND) {},
     {IFrame(k1tr6N0, 0x61), IFrame(kQ931, kSetupType)},
     {IFrame(k1tr6N0, 0, {0x61})}},
};

INSTANTIATE_TEST_SUITE_P(Edits, MessagePages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh record shows show mode, the page inactive and both extras off at
// 0; Default and Load while the page shows leave one row per listed type,
// and the rows ticked again by Default store the reset flags.
TEST_F(VerdictHost, MessagePageDefaultsAndReloads) {
    const auto* tables = static_cast<const qx::filter::ProtTables*>(info_[qx::filter::kInfoQ931]);
    int standardRows = 0, nationalRows = 0;
    qx::filter::ForEachCode(tables->messages, [&](unsigned) { ++standardRows; });
    qx::filter::ForEachCode(tables->national, [&](unsigned) { ++nationalRows; });
    ASSERT_GT(standardRows, 0);
    std::vector<BYTE> reset(QX_RECORD_AT(rec.get(), messages), QX_RECORD_AT(rec.get(), infoElementsActive));

    auto expectDefaults = [=](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1039)), 0);
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1106)), 1);
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1063)), 0);
        EXPECT_EQ(kit::Text(kit::FindControl(page, 1092)), u"0");
        EXPECT_EQ(kit::Text(kit::FindControl(page, 1049)), u"0");
        EXPECT_EQ(SendMessageW(kit::FindControl(page, 1093), LB_GETCOUNT, 0, 0), standardRows);
        EXPECT_EQ(SendMessageW(kit::FindControl(page, 1103), LB_GETCOUNT, 0, 0), nationalRows);
        // Rows are " %3d   %s" in code order.
        char16_t text[256] = {};
        SendMessageW(kit::FindControl(page, 1093), LB_GETTEXT, 0, LPARAM(text));
        EXPECT_EQ(std::u16string_view(text).substr(0, 7), u"   0   ");
    };
    Select(BasicCall(false, {u"Messages", u"Q.931"}));
    Step(expectDefaults);
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, kQ931Page);
        kit::Click(kit::FindControl(page, 1052)); // None
        kit::Click(kit::FindControl(page, 1086));
    });
    PressButton(1053); // Default
    Step(expectDefaults);
    SaveAs(u"defaults.flt");
    PressButton(1051); // Load
    Step([](HWND fileDialog) {
        SetDlgItemTextW(fileDialog, edt1, u"defaults.flt");
        kit::Click(GetDlgItem(fileDialog, IDOK));
    });
    Step(expectDefaults);
    PressButton(IDOK);
    ASSERT_EQ(Edit(Wide(folder_.path()).c_str()), IDOK);
    std::vector<BYTE> stored(QX_RECORD_AT(rec.get(), messages), QX_RECORD_AT(rec.get(), infoElementsActive));
    for (int p = 0; p < FILTER_ISDN_PROTOCOLS; ++p) // the tree handles
        for (size_t i = 4; i < 8; ++i)
            reset[p * sizeof(FILTER_MESSAGES) + i] = stored[p * sizeof(FILTER_MESSAGES) + i];
    EXPECT_EQ(stored, reset);
}

// With discriminator 0x0C deselected the CorNet page is greyed, and what it
// holds goes back to the record unchanged; Q.931 stays open.
TEST_F(VerdictHost, CornetPageGreyedWhileItsSecondDiscriminatorIsOff) {
    rec->pdPass[0x0C] = 0;
    FILTER_MESSAGES& block = rec->messages[FILTER_PROT_CORNET];
    block.active = 1;
    block.mode = 7; // any nonzero mode is hide
    block.standard[kSetupType] = 0;
    block.standardExtraOn = 1;
    block.standardExtraType = 300; // kept, indexes nothing
    // Hide mode passes the types the lists do not hold.
    const auto* tables = static_cast<const qx::filter::ProtTables*>(info_[qx::filter::kInfoCornet]);
    bool listed[2][256] = {};
    qx::filter::ForEachCode(tables->messages, [&](unsigned code) { listed[0][code & 255] = true; });
    qx::filter::ForEachCode(tables->national, [&](unsigned code) { listed[1][code & 255] = true; });
    for (int type = 0; type < 256; ++type) {
        if (!listed[0][type]) block.standard[type] = 1;
        if (!listed[1][type]) block.national[type] = 1;
    }
    std::vector<BYTE> before(reinterpret_cast<BYTE*>(&block), reinterpret_cast<BYTE*>(&block) + sizeof block);
    bool cornetEnabled = true, q931Enabled = false;
    Select(BasicCall(false, {u"Messages", u"CorNet"}));
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, kCornetPage);
        ASSERT_NE(page, nullptr);
        cornetEnabled =
            IsWindowEnabled(kit::FindControl(page, 1039)) || IsWindowEnabled(kit::FindControl(page, 1093));
        EXPECT_EQ(kit::CheckState(kit::FindControl(page, 1107)), 1);
    });
    Select(BasicCall(false, {u"Messages", u"Q.931"}));
    Step([&](HWND dlg) { q931Enabled = IsWindowEnabled(kit::FindControl(PageOf(dlg, kQ931Page), 1039)); });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_FALSE(cornetEnabled);
    EXPECT_TRUE(q931Enabled);
    std::vector<BYTE> after(reinterpret_cast<BYTE*>(&block), reinterpret_cast<BYTE*>(&block) + sizeof block);
    // The mode is stored as the radio buttons give it; every flag, the
    // active word and the extras come back as they were.
    EXPECT_EQ(+block.mode, 1u);
    EXPECT_EQ(+block.standardExtraType, 300u);
    for (auto* bytes : {&before, &after}) // the tree handle and the mode
        std::fill(bytes->begin() + 4, bytes->begin() + 12, 0);
    EXPECT_EQ(before, after);
}

} // namespace message_pages_test

// Verdicts of the decoder's Filter export on records edited through the
// editor: frames pass or fail as the pages showed, and a filter saved by
// the editor and loaded again gives the same verdicts.
#include "verdict_host.h"

using namespace filtertest;

namespace verdict_test {

// I frame SAPI 0 TEI 64 with a Q.931 SETUP, call reference 5.
const Bytes kSetup = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1};
// UI frame SAPI 63 TEI 127 (TEI management).
const Bytes kTeiRequest = {0xFC, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x01, 0xFF};
// I frame SAPI 0 TEI 64, protocol discriminator 0x41.
const Bytes k1tr6 = {0x00, 0x81, 0x00, 0x02, 0x41, 0x01, 0x05, 0x05};

using Verdicts = VerdictHost;

TEST_F(Verdicts, FramesPassAsThePagesShowed) {
    // PD page: hide mode, extra PD 0x41 (while SAPI 0 still passes, so that
    // the level can be switched). SAPI page: on, SAPI 0 unticked.
    Select(BasicCall(false, {u"PD"}));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1217);
        kit::Click(kit::FindControl(page, 1039));
        kit::Click(kit::FindControl(page, 1107));
        kit::Click(kit::FindControl(page, 1040));
    });
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1217);
        SetDlgItemTextW(page, 1092, u"65");
        // In hide mode a ticked row hides its code: untick Q.931's.
        HWND list = kit::FindControl(page, 1093);
        char16_t row[128] = {};
        SendMessageW(list, LB_GETTEXT, 0, LPARAM(row));
        EXPECT_EQ(std::u16string_view(row).substr(0, 4), u"   8");
        kit::ToggleCheckListRow(list, 0);
    });
    Select(Layer2Child(u"SAPI"));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1211);
        kit::Click(kit::FindControl(page, 1039));
        kit::ToggleCheckListRow(kit::FindControl(page, 1093), 0); // "   0   Call control procedures"
    });
    PressButton(1052); // Save
    Step([](HWND fileDialog) {
        SetDlgItemTextW(fileDialog, edt1, u"edited.flt");
        kit::Click(GetDlgItem(fileDialog, IDOK));
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(Wide(folder_.path()).c_str()), IDOK);
    EXPECT_EQ(+rec->sapiPass[0], 0u);
    EXPECT_EQ(Judge(*rec, kSetup), 0u);
    EXPECT_EQ(Judge(*rec, kTeiRequest), 1u);

    // The saved file, loaded by the host into a fresh record, judges alike.
    auto loaded = std::make_unique<FILTER_SETTINGS>();
    std::memcpy(loaded.get(), rec.get(), sizeof *loaded);
    std::memset(loaded->sapiPass, 0xEE, sizeof loaded->sapiPass);
    loadFilt_(loaded.get(), Wide(folder_.File("edited.flt")).c_str());
    for (const Bytes* frame : {&kSetup, &kTeiRequest, &k1tr6})
        EXPECT_EQ(Judge(*loaded, *frame), Judge(*rec, *frame));

    // SAPI 0 on again: the PD level hides 0x41 and lets Q.931 through.
    rec->sapiPass[0] = 1;
    EXPECT_EQ(Judge(*rec, kSetup), 1u);
    EXPECT_EQ(Judge(*rec, k1tr6), 0u);
}

} // namespace verdict_test

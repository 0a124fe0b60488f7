// The source selection answers its keys whatever its list holds: Return
// takes OK (with no source checked it beeps and stays open), Escape
// cancels.
#include "choosedevdlg.h"
#include "mainfrm.h"
#include "startup_fixture.h"

#include "win/system.h"

using namespace startup_test;

namespace choosedev_keys_test {
namespace {

namespace tk = qx::testkit;

class ChooseDevKeysTest : public StartupFixture {};

TEST_F(ChooseDevKeysTest, ReturnAndEscapeWithAnEmptyList) {
    ASSERT_TRUE(Start());
    CDevLineArray none;
    DEVICE_ENTRY out[4]{};
    CChooseDevDlg dlg(nullptr, 2, AfxGetMainWnd());
    dlg.SetDllList(&none);
    dlg.SetOutput(out, 4);
    // The keys are posted to the focus, so that the dialog's own loop
    // takes them as it takes the user's.
    tk::OnNextModal([](HWND) {
        qx::TakeRecordedBeeps();
        for (UINT vk : {VK_RETURN, VK_ESCAPE})
            ::PostMessageW(::GetFocus(), WM_KEYDOWN, vk, 1);
    });
    // Return took OK, which with nothing chosen beeps and keeps the
    // dialog open; Escape then cancelled it.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto beeps = qx::TakeRecordedBeeps();
    ASSERT_EQ(beeps.size(), 1u) << "Return did not take OK";
    EXPECT_TRUE(beeps[0].messageBeep);
    EXPECT_EQ(dlg.Written(), 0);
}

} // namespace
} // namespace choosedev_keys_test

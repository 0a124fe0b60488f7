// The keys of "Répertoires standards": it opens with the keys on OK, its
// default button, so that Return confirms the folders shown and opens no
// folder dialog; Escape leaves the dialog without writing.
#include "optiondlg_ids.h"
#include "resource.h"
#include "startup_fixture.h"

#include "ui/dlg_modal.h"

using namespace startup_test;

namespace dirsettings_keys_test {
namespace {

namespace tk = qx::testkit;

TEST_F(StartupFixture, StandardDirectoriesTakeReturnOnOk) {
    ASSERT_TRUE(Start());
    const std::u16string dirs = kVersionKey + u"\\Directory";
    const struct {
        UINT key;
        const char16_t* folder; // a value the dialog's OK writes back
        bool writes;
    } cases[] = {{VK_RETURN, u"C:\\Filtres", true}, {VK_ESCAPE, u"C:\\Autres", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == VK_RETURN ? "Return" : "Escape");
        app_->m_strFltDir = c.folder;
        bool focusOnOk = false, otherDialog = false;
        tk::OnNextModal([&](HWND dlg) {
            focusOnOk = ::GetFocus() == tk::FindControl(dlg, IDOK);
            tk::PressKey(c.key);
        });
        // A folder dialog the key would open instead.
        tk::OnNextModal([&](HWND) {
            otherDialog = true;
            qx::ui::CancelInnermostModal();
        });
        app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_STD_DIRECTORIES);
        EXPECT_TRUE(focusOnOk) << "the dialog opens with the keys elsewhere than on OK";
        EXPECT_FALSE(otherDialog) << "the key opened a folder dialog";
        EXPECT_EQ(tk::PendingAnswers(), 1u);
        tk::Reset();
        EXPECT_EQ(String(dirs, u"FltDir") == c.folder, c.writes);
    }
}

} // namespace
} // namespace dirsettings_keys_test

// The library bound by name: its exports, the template it gives the host,
// the shared menu and accelerators, the menu hand-over through the child
// frame, and the host's file version.
#include "viewer_host.h"

#include "mpentry.h"
#include "mphost.h"
#include "mpresource.h"
#include "testkit/testkit.h"

namespace viewerhost {
namespace {

// The buffer starts zeroed, so a position without text gives an empty string and a plain mismatch.
// At most 63 characters are read.
CString MenuText(HMENU menu, int pos) {
    WCHAR text[64] = {};
    ::GetMenuStringW(menu, pos, text, 64, MF_BYPOSITION);
    return text;
}

TEST_F(ViewerHost, AnnouncementNeedsAnApplicationAndGivesTheHostsMenu) {
    EXPECT_EQ(viewer.version(), 0x3002Cu);
    // No application exists yet, so the announcement must fail and leave the caller's pointer as
    // it was.
    CDocTemplate* none = nullptr;
    EXPECT_FALSE(viewer.announce(&none, IDR_HOST_TRACE));
    EXPECT_EQ(none, nullptr);

    StartHost();
    // SetUp stored this directory under "HmpDir" before the library was bound; equality shows the
    // announcement picked it up.
    EXPECT_EQ(g_strProtocolDir, CString(hmpDir.u16string().c_str()));
    POSITION pos = app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(app->GetNextDocTemplate(pos), resultTemplate);
    CString filter;
    resultTemplate->GetDocString(filter, CDocTemplate::filterExt);
    EXPECT_EQ(filter, CString(u".hmp"));
    auto* multi = dynamic_cast<CMultiDocTemplate*>(resultTemplate);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(MenuText(multi->m_hMenuShared, 0), CString(u"&Host File"));
    // Room for four entries while exactly one is expected: a different or merged table would
    // change the count.
    ACCEL accel[4] = {};
    ASSERT_EQ(::CopyAcceleratorTableW(multi->m_hAccelTable, accel, 4), 1);
    EXPECT_EQ(accel[0].cmd, ID_HOST_MARK);

    // The values replace each other instead of adding up: after 1, the value 0x10 must read back
    // as 0x10, not 0x11.
    for (BYTE value : {BYTE(0), BYTE(1), BYTE(0x10)}) {
        EXPECT_TRUE(viewer.options(value));
        EXPECT_EQ(g_nMPSWOptions, DWORD(value));
    }
}

TEST_F(ViewerHost, AnnouncementWithMenuZeroKeepsTheTemplatesOwnMenu) {
    // The application is built by hand because StartHost would announce menu 1010. Without a main
    // window TearDown skips the closing part.
    app = std::make_unique<CHostApp>();
    app->InitApplication();
    ASSERT_TRUE(viewer.announce(&resultTemplate, 0));
    auto* multi = dynamic_cast<CMultiDocTemplate*>(resultTemplate);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(MenuText(multi->m_hMenuShared, 0), CString(u"&Test Result"));
}

TEST_F(ViewerHost, ActiveResultViewHandsItsMenuToTheMainWindow) {
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CMeasProtView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    HMENU viewMenu = view->m_menu.GetSafeHmenu();
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_EQ(MenuText(viewMenu, 0), CString(u"&Test Result"));
    // The menu travels two ways: as the result of this message and as WM_VIEW_MENU to the main
    // window. Creating the view may have sent one before, so the last entry is compared.
    EXPECT_EQ(view->SendMessage(WM_MP_VIEW_ACTIVATED, 0, 0), reinterpret_cast<LRESULT>(viewMenu));
    ASSERT_FALSE(frame->menus.empty());
    EXPECT_EQ(frame->menus.back(), reinterpret_cast<WPARAM>(viewMenu));
    for (WPARAM menu : frame->menus)
        EXPECT_NE(menu, 0u) << "a zero menu is never sent";

    HINSTANCE resources = nullptr;
    EXPECT_EQ(view->SendMessage(WM_MP_GET_TOOLBAR, reinterpret_cast<WPARAM>(&resources), 0), IDR_MP_TOOLBAR);
    EXPECT_EQ(resources, MpResourceHandle());
    // The pointer for the resource module is optional; with 0 the toolbar id must still come back.
    EXPECT_EQ(view->SendMessage(WM_MP_GET_TOOLBAR, 0, 0), IDR_MP_TOOLBAR);

    // The point must arrive in the main window unchanged and once.
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(30, 40));
    ASSERT_EQ(frame->contextPoints.size(), 1u);
    EXPECT_EQ(frame->contextPoints[0], MAKELPARAM(30, 40));
}

TEST_F(ViewerHost, ResourceModuleSwitchRestoresTheFirstHandle) {
    StartHost();
    const HINSTANCE host = AfxGetResourceHandle();
    SetResourceModule(TRUE);
    EXPECT_EQ(AfxGetResourceHandle(), MpResourceHandle());
    // This handle is just stored and compared. It shows that FALSE restores the handle saved by
    // TRUE, not the one current at the time.
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(0x1234)); // something in between
    SetResourceModule(FALSE);
    EXPECT_EQ(AfxGetResourceHandle(), host);
}

TEST_F(ViewerHost, HostFileVersionComesFromTheHostsVersionBlock) {
    StartHost();
    // Starting at -1 makes a value that was not filled in differ from any expected number.
    int major = -1, minor = -1, build = -1;
    GetHostFileVersion(&major, &minor, &build);
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    EXPECT_EQ(build, 6);
}

TEST_F(ViewerHost, HostServicesShowMessagesAndReadTheHostsProfile) {
    StartHost();
    app->WriteProfileString(u"Installer", u"Line1", u"Test & Co");
    EXPECT_EQ(MpProfileString(u"Installer", u"Line1"), CString(u"Test & Co"));
    qx::testkit::MessageBoxSeen seen;
    // The answer has to be prepared before the message is shown, since nobody is there to close
    // the box.
    qx::testkit::AnswerMessageBox(IDOK, &seen);
    MpShowMessage(u"Unsupported protocol");
    EXPECT_EQ(seen.text, u"Unsupported protocol");
    EXPECT_TRUE(seen.style & MB_ICONEXCLAMATION);
}

} // namespace
} // namespace viewerhost

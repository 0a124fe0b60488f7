// The result page base: where bodies begin, the setters, the 1TR6 test in
// both protocol layouts, and a page that ignores the Enter key driven as a
// user would.
#include "hmp5.h"
#include "mdlgview.h"
#include "measprot.h"
#include "mptest_util.h"
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mptest;
namespace tk = qx::testkit;

namespace {

// Stands for any result page. Its tests never create a window for it, so they reach only the data
// side: the setters, the body lookup and the protocol test.
class CPlainPage : public CMDlgView {
public:
    explicit CPlainPage(CWnd* parent = nullptr) : CMDlgView(1, parent) {}
};

// The file bytes die when this returns while callers go on to walk the records, so the helper
// relies on LoadFromMemory keeping its own copy. A failed load is only recorded as a test failure;
// the container is still handed back.
std::unique_ptr<CHmp5> Container(const char* type, const std::vector<Bytes>& records) {
    auto c = std::make_unique<CHmp5>();
    Bytes file = HmpFile(type, records);
    EXPECT_TRUE(c->LoadFromMemory(file.data(), file.size()));
    return c;
}

TEST(MDlgView, BodiesBeginByTheContainerVersion) {
    auto v5 = Container(MP_FILE_TYPE_V5, {RecV5(43, Bytes(4, 0))});
    auto v6 = Container(MP_FILE_TYPE_V6, {RecV6(43, 0, Bytes(4, 0))});
    for (CHmp5* c : {v5.get(), v6.get()}) {
        auto* record = reinterpret_cast<tagMpRecord*>(c->NextRecord(nullptr));
        CPlainPage page;
        page.m_pRecord = record;
        EXPECT_TRUE(page.SetContainer(c));
        // A version 5 record starts with a length word and a type word, 4 bytes; version 6 puts
        // two more bytes in front of the body, hence 6.
        size_t offset = c->GetVersion() == 5 ? 4 : 6;
        EXPECT_EQ(page.GetRecordBody(), reinterpret_cast<BYTE*>(record) + offset);
        // The static form must give the same address as the member, which takes its container and
        // record from the page.
        EXPECT_EQ(CMDlgView::GetRecordBody(c, record), reinterpret_cast<BYTE*>(record) + offset);
    }
    CPlainPage oldFormat;
    EXPECT_EQ(oldFormat.m_pRecord, nullptr);
    EXPECT_EQ(oldFormat.GetRecordBody(), nullptr);
    EXPECT_FALSE(oldFormat.SetContainer(nullptr));
    EXPECT_EQ(oldFormat.m_pContainer, nullptr);
    CMeasureProtocol old;
    EXPECT_TRUE(oldFormat.SetMeasureProtocol(&old));
    EXPECT_EQ(CMDlgView::s_pMeasureProtocol, &old) << "shared by every page";
    // A temporary page clears the pointer that oldFormat set, which again shows that it is shared.
    // It also keeps the address of the local protocol from outliving this test.
    EXPECT_FALSE(CPlainPage().SetMeasureProtocol(nullptr));
    EXPECT_EQ(CMDlgView::s_pMeasureProtocol, nullptr);
    EXPECT_FALSE(oldFormat.HasData(&old));
}

TEST(MDlgView, IsProtocol1TR6FromTheAccessRecord) {
    // The answer is TRUE when byte 3 of the body of the first type 3 record is 2. In version 6 the
    // body starts at 6, so that is record byte 9: the body {0, 2, 0, 1} has its 2 in record byte 7
    // and gives FALSE. A three-byte body has no byte 3 and also gives FALSE.
    struct Case {
        const char* name;
        const char* type;
        std::vector<Bytes> records;
        BOOL expected;
    } cases[] = {
        {"version 5, body byte 3", MP_FILE_TYPE_V5, {RecV5(3, Bytes{0, 1, 0, 2})}, TRUE},
        {"version 6, body byte 3", MP_FILE_TYPE_V6, {RecV6(3, 0, Bytes{0, 1, 0, 2})}, TRUE},
        {"version 6, record byte 7 is not the protocol",
         MP_FILE_TYPE_V6,
         {RecV6(3, 0, Bytes{0, 2, 0, 1})},
         FALSE},
        {"DSS1", MP_FILE_TYPE_V5, {RecV5(3, Bytes{0, 1, 0, 1})}, FALSE},
        {"first access record counts, any line",
         MP_FILE_TYPE_V6,
         {RecV6(43, 0, Bytes(4, 2)), RecV6(3, 4, Bytes{0, 0, 0, 2}), RecV6(3, 0, Bytes{0, 0, 0, 1})},
         TRUE},
        {"no access record", MP_FILE_TYPE_V6, {RecV6(43, 0, Bytes(4, 2))}, FALSE},
        {"access record too short", MP_FILE_TYPE_V6, {RecV6(3, 0, Bytes{2, 2, 2})}, FALSE},
    };
    for (const Case& c : cases) {
        auto container = Container(c.type, c.records);
        CPlainPage page;
        // The protocol pointer is static, so one left by another test could otherwise decide the
        // result instead of the container.
        page.SetMeasureProtocol(nullptr);
        page.SetContainer(container.get());
        EXPECT_EQ(page.IsProtocol1TR6(), c.expected) << c.name;
    }
    CPlainPage none;
    EXPECT_FALSE(none.IsProtocol1TR6());
}

TEST(MDlgView, IsProtocol1TR6FromAnOldProtocol) {
    CPlainPage page;
    // Declared outside both blocks so that it outlives the two protocols pointing into it.
    BYTE image[80] = {};
    {
        CMeasureProtocol old; // a version-2 image: the fixed access field
        image[0] = 2;
        // The fixed field has no type byte in front, so the protocol is its byte 2. In the version
        // 4 block below the type byte counts too, and the same value is byte 3.
        image[61 + 2] = 2;
        old.m_pHeader = image, old.m_nHeaderLength = sizeof image, old.m_pAccess = image + 61;
        // Set once only: the page keeps the address, and the later changes to the image and to old
        // show up in the next call.
        page.SetMeasureProtocol(&old);
        EXPECT_TRUE(page.IsProtocol1TR6());
        image[61 + 2] = 1;
        EXPECT_FALSE(page.IsProtocol1TR6());
        old.m_pAccess = nullptr;
        EXPECT_FALSE(page.IsProtocol1TR6()) << "an image too short for the field";
        // The image is a local array, so it is detached before the protocol is destroyed.
        old.m_pHeader = nullptr;
    }
    {
        CMeasureProtocol old; // a version-4 image: the access block
        image[0] = 4;
        BYTE block[8] = {3, 0, 0, 2};
        old.m_pHeader = image, old.m_nHeaderLength = sizeof image;
        page.SetMeasureProtocol(&old);
        EXPECT_FALSE(page.IsProtocol1TR6()) << "no access block";
        old.m_apBlocks[3] = block;
        EXPECT_TRUE(page.IsProtocol1TR6());
        old.m_apBlocks[3] = nullptr;
        old.m_pHeader = nullptr;
    }
    // The shared pointer still holds the address of the protocol destroyed above; later tests must
    // not find it.
    page.SetMeasureProtocol(nullptr);
}

TEST(MDlgView, SetStringFromBytesKeepsEveryByte) {
    CString s = u"old";
    const BYTE bytes[] = {'A', 0, 0xE4, 'z'};
    // The length comes from the count, not from a terminator, so the zero at index 1 stays in the
    // string and 0xE4 becomes the character of the same value.
    SetStringFromBytes(s, bytes, 4);
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s[1], u'\0');
    EXPECT_EQ(s[2], u'\u00e4');
    SetStringFromBytes(s, nullptr, 4);
    EXPECT_TRUE(s.IsEmpty());
}

// ---- the Enter key -------------------------------------------------------------------------

constexpr UINT kEditId = 1000;

// The edit field can hold the focus, and there is no button, so no default button takes the Enter
// key.
const qx::DialogItem kPageItems[] = {
    qx::Control(u"", kEditId, u"Edit", WS_TABSTOP | WS_BORDER, 4, 4, 60, 12),
};
const qx::DialogTemplate kPageTemplate{
    .style = DS_CONTROL | WS_CHILD | WS_VISIBLE, .cx = 100, .cy = 40, .items = kPageItems};

// OnOK only counts and does not call the base class, so the counter tells exactly whether a
// command got past the filter.
class CIgnoringPage : public CMDlgView {
public:
    CIgnoringPage() : CMDlgView(1, nullptr) {}
    int m_nOk = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return OnCommandIgnoreEnter(wParam, lParam); }
    void OnOK() override { ++m_nOk; }
};

// The same page without the filter: Enter reaches its OnOK.
class CDefaultPage : public CMDlgView {
public:
    CDefaultPage() : CMDlgView(1, nullptr) {}
    int m_nOk = 0;

protected:
    void OnOK() override { ++m_nOk; }
};

// Focus goes to the edit field first because a key press is delivered to the focused window. The
// result says whether the page window still exists and is visible afterwards.
template <class Page> bool EnterKeepsPageShown(Page& page, HWND host) {
    EXPECT_TRUE(page.CreateIndirect(&kPageTemplate, CWnd::FromHandle(host)));
    ::SetFocus(::GetDlgItem(page.m_hWnd, kEditId));
    tk::PressKey(VK_RETURN);
    return ::IsWindow(page.m_hWnd) && page.IsWindowVisible();
}

TEST(MDlgView, EnterNeitherClosesNorHidesAPageThatIgnoresIt) {
    tk::Reset();
    // The view that holds the pages is a plain window, not a dialog.
    HWND host = CreateWindowExW(0, u"Static", u"View", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    {
        // The inner block destroys the page before its host window goes.
        CIgnoringPage page;
        EXPECT_TRUE(EnterKeepsPageShown(page, host));
        EXPECT_EQ(page.m_nOk, 0);
        // A control with id 1 sends its own window as lParam: that gets through.
        ::SendMessageW(page.m_hWnd, WM_COMMAND, IDOK, LPARAM(::GetDlgItem(page.m_hWnd, kEditId)));
        EXPECT_EQ(page.m_nOk, 1);
    }
    {
        CDefaultPage page;
        // The return value is left aside here; this page is the counterpart that proves the key
        // press really produces an IDOK.
        EnterKeepsPageShown(page, host);
        EXPECT_EQ(page.m_nOk, 1) << "Enter comes as IDOK without a control";
    }
    DestroyWindow(host);
    tk::Reset();
}

} // namespace

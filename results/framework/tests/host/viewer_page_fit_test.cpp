// Every page class the factory makes, shown in the result view: the page
// keeps its template's size, and the form reaches all of it (by scrolling
// where the page is larger than the tab control's page area).
#include "result_pages.h"

#include "mppaircontainers.h"
#include "mptypes.h"
#include "testkit/testkit.h"

#include <map>
#include <memory>
#include <string>

namespace viewer_page_fit_test {
namespace {

using namespace viewerhost;

// The template of every page class the table's rows, the groups and the
// pair containers create, with a class that uses it.
std::map<UINT, std::string> PageTemplates() {
    std::map<UINT, std::string> out;
    auto take = [&](MpCreatePageFn create, const char* cls) {
        if (!create) return;
        std::unique_ptr<CMDlgView> page(create(nullptr, nullptr, nullptr, nullptr));
        if (page) out.emplace(page->m_nTemplateId, cls);
    };
    for (UINT i = 0; i < MP_TYPE_TABLE_ROWS; ++i)
        take(MpTypeTable()[i].pfnCreate, MpTypeTable()[i].pszClass);
    for (UINT g = 0; g < MP_GROUP_COUNT; ++g)
        take(MpGroupTable()[g].pfnCreate, MpGroupTable()[g].pszClass);
    for (int type = 0; type <= MP_TYPE_MASK; ++type)
        for (const char* cls : {MpTracePageClass(WORD(type)), MpLinePairPageClass(WORD(type))})
            if (cls) take(MpFindClassCreator(cls), cls);
    return out;
}

const qx::DialogTemplate* FindTemplate(UINT id) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_DIALOG);
    return static_cast<const qx::DialogTemplate*>(qx::FindResourceData(module, RT_DIALOG, MAKEINTRESOURCEW(id)));
}

// The page's size as its template gives it, in pixels.
CSize TemplateSize(CMDlgView& page) {
    const qx::DialogTemplate* t = FindTemplate(page.m_nTemplateId);
    if (!t) return CSize(0, 0);
    CRect r(0, 0, t->cx, t->cy);
    page.MapDialogRect(&r);
    return r.Size();
}

class PageFit : public ResultPages {};

TEST_F(PageFit, EveryPageShowsWholeInTheView) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 9999, {1})}), nullptr);
    const auto templates = PageTemplates();
    ASSERT_GT(templates.size(), 100u);
    for (const auto& [id, cls] : templates) {
        if (!FindTemplate(id)) continue; // header records show no page
        auto* page = new CMDlgView(id, view);
        if (!view->SetCurrentPage(page)) { // the view deleted it
            ADD_FAILURE() << cls << " (template " << id << ") cannot be shown";
            continue;
        }
        const CSize wanted = TemplateSize(*page);
        ASSERT_GT(wanted.cx, 0) << cls;
        CRect shown;
        page->GetWindowRect(&shown);
        view->ScreenToClient(&shown);
        // The form's coordinates: the client's shifted by the scroll position.
        shown.OffsetRect(view->GetDeviceScrollPosition());
        const CSize total = view->GetTotalSize();
        EXPECT_GE(shown.Width(), wanted.cx) << cls << " (template " << id << ") is cut at the right";
        EXPECT_GE(shown.Height(), wanted.cy) << cls << " (template " << id << ") is cut at the bottom";
        EXPECT_LE(shown.right, total.cx) << cls << " (template " << id << ") reaches past the form";
        EXPECT_LE(shown.bottom, total.cy) << cls << " (template " << id << ") reaches past the form";
    }
}

} // namespace
} // namespace viewer_page_fit_test

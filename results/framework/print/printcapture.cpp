#include "printcapture.h"

#include "adslgraphic.h"
#include "bargraph.h"
#include "cabletestgraph.h"
#include "graphicline.h"
#include "pages/mpdiagram.h"
#include "pages/mppageresource.h"
#include "mdlgview.h"
#include "mpresource.h"
#include "poetestgraph.h"
#include "pointlinegraph.h"
#include "xdslgraphs.h"
#include "xdslgraphslegend.h"
#include "zoomgraph.h"
#include "zoomgraphline.h"

#include "GridCtrl.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Zoom and scroll buttons, tone cursor fields, the header's "..." button and
// other controls that only make sense on screen.
constexpr int kScreenOnlyIds[] = {7485, 7608, 7387, 7385, 7386, 7388, 7390, 7439, 7474, 7392,
                                  7393, 7471, 7469, 7457, 7458, 7456, 7455, 7454, 7453, 7452,
                                  7451, 7440, 7441, 7470, 7472, 7460, 7389, 7494, 7473, 7495,
                                  7660, 7651, 7652, 7653, 7654, 7655, 7656, 7657, 7658};

constexpr int kToneTableIds[] = {7483, 7484};
constexpr int kMovedUpId = 7484;
constexpr int kMovedUpBy = 190;
constexpr int kSmallPrintId = 7449;
constexpr int kLargePrintIds[] = {7664, 7666};
// The title's line over a captured page, and the room under it.
constexpr int kTitleHeight = 15;
constexpr int kTitleGap = 2;

template <size_t N> bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The graph widgets printed by class, in the order they are tried.
CRuntimeClass* const* GraphClasses() {
    static CRuntimeClass* const classes[] = {RUNTIME_CLASS(CADSLGraphic),      RUNTIME_CLASS(CBarGraph),
                                             RUNTIME_CLASS(CPointLineGraph),   RUNTIME_CLASS(CXdslGraphs),
                                             RUNTIME_CLASS(CXdslGraphsLegend), RUNTIME_CLASS(CCableTestGraph),
                                             RUNTIME_CLASS(CPoeTestGraph),     nullptr};
    return classes;
}

CRuntimeClass* GraphClassOf(CWnd* wnd) {
    if (!wnd) return nullptr;
    for (CRuntimeClass* const* c = GraphClasses(); *c; ++c)
        if (wnd->IsKindOf(*c)) return *c;
    return nullptr;
}

bool ClassIs(HWND hWnd, const char16_t* name) {
    WCHAR cls[64] = {};
    ::GetClassNameW(hWnd, cls, 64);
    return ::lstrcmpiW(cls, name) == 0;
}

CString StrippedText(HWND hWnd) {
    WCHAR text[1025] = {};
    ::GetWindowTextW(hWnd, text, 1025);
    CString out;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p == u'&') continue;
        out += *p == u'\t' ? u' ' : *p;
    }
    return out;
}

// A push button is a command on screen; its caption is no result.
bool IsPushButton(HWND hWnd) {
    const LONG type = ::GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK;
    return ClassIs(hWnd, u"Button") && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool Visible(HWND hWnd) {
    return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

struct CaptureChild {
    HWND hWnd;
    int kind;
    CRect rect; // screen coordinates, adjusted
};

// The labels that name the colour keys a page paints: a key prints with its
// name, so no such label is left out as a screen-only control.
std::vector<int> KeyNameIds(CWnd* page, int mode) {
    std::vector<int> ids;
    const auto* view = dynamic_cast<const CMDlgView*>(page);
    if (!view || mode != MP_CAPTURE_PAGE) return ids;
    for (const MpColourKey& key : view->GetColourKeys())
        if (key.nameId) ids.push_back(key.nameId);
    return ids;
}

// The kind of a child for this page: a visible label naming one of its
// keys is a text whatever the screen-only list says.
int KindOnPage(CWnd* child, int mode, const std::vector<int>& keyNames) {
    const int kind = MpClassifyPrintChild(child, mode);
    if (kind != MP_KIND_REFUSED || !child) return kind;
    const HWND h = child->m_hWnd;
    const int id = ::GetDlgCtrlID(h);
    const bool names = std::find(keyNames.begin(), keyNames.end(), id) != keyNames.end();
    return names && Visible(h) && ClassIs(h, u"Static") ? MP_KIND_TEXT : kind;
}

// The accepted children of the page in z-order, their rectangles adjusted
// for the scroll shift and the moved tone table.
std::vector<CaptureChild> AcceptedChildren(CWnd* page, int mode, const CRect& pageRect) {
    std::vector<CaptureChild> out;
    const std::vector<int> keyNames = KeyNameIds(page, mode);
    int shift = 0;
    bool shiftFound = false;
    for (HWND h = ::GetWindow(page->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandle(h);
        const int kind = KindOnPage(child, mode, keyNames);
        if (kind == MP_KIND_REFUSED) continue;
        CRect rect;
        ::GetWindowRect(h, &rect);
        if (!shiftFound && rect.top < pageRect.top) {
            shift = pageRect.top - rect.top;
            shiftFound = true;
        }
        if (::GetDlgCtrlID(h) == kMovedUpId) rect.OffsetRect(0, -kMovedUpBy);
        rect.top += shift;
        rect.bottom += shift;
        out.push_back({h, kind, rect});
    }
    return out;
}

void AddTitle(CPrintList& list) {
    if (list.m_nTitleId == 0) return;
    const RECT& e = list.m_rectExtent;
    CPrintObject* title =
        list.AddObject(list.m_strTitle, RECT{e.left, e.top, e.right, e.top + kTitleHeight}, MP_PRINT_TEXT);
    title->m_nFlags = MP_PRINT_BOLD | MP_PRINT_ITALIC | MP_PRINT_UNDERLINE;
    title->m_bTitle = true;
}

void AddObjectFor(CPrintList& list, const CaptureChild& c, const RECT& rect, MpCaptureResult& result) {
    CWnd* wnd = CWnd::FromHandle(c.hWnd);
    const int id = ::GetDlgCtrlID(c.hWnd);
    auto addRef = [&](int type, CRuntimeClass* cls) {
        CPrintObject* o = list.AddObject(CString(), rect, type);
        o->m_window = {c.hWnd, cls};
    };
    switch (c.kind) {
    case MP_KIND_TEXT: {
        const bool group = (::GetWindowLongW(c.hWnd, GWL_STYLE) & 7) == 7;
        CPrintObject* o =
            list.AddObject(StrippedText(c.hWnd), rect, group ? MP_PRINT_GROUPBOX : MP_PRINT_TEXT);
        if (!group && id == kSmallPrintId) o->m_nPointSize = 7;
        if (!group && Contains(kLargePrintIds, id)) o->m_nPointSize = 14;
        break;
    }
    case MP_KIND_GRID:
        addRef(MP_PRINT_GRID, RUNTIME_CLASS(CGridCtrl));
        result.bGrid = true;
        break;
    case MP_KIND_GRAPH:
        addRef(MP_PRINT_GRAPH, GraphClassOf(wnd));
        result.bKeepAlive = true;
        break;
    case MP_KIND_LINEGRAPH:
        addRef(MP_PRINT_LINEGRAPH, RUNTIME_CLASS(CGraphicLine));
        result.bKeepAlive = true;
        break;
    case MP_KIND_DIAGRAM:
        addRef(MP_PRINT_DIAGRAM, RUNTIME_CLASS(CMPInfoDiagram));
        result.bKeepAlive = true;
        break;
    case MP_KIND_LOGO:
        addRef(MP_PRINT_LOGO, RUNTIME_CLASS(CWnd));
        break;
    default:
        break;
    }
}

} // namespace

int MpClassifyPrintChild(CWnd* child, int mode) {
    if (!child || !child->GetSafeHwnd()) return MP_KIND_REFUSED;
    const HWND h = child->m_hWnd;
    const int id = ::GetDlgCtrlID(h);
    if (mode == MP_CAPTURE_PAGE && Contains(kToneTableIds, id)) return MP_KIND_REFUSED;
    if (mode == MP_CAPTURE_TONE_TABLES && !Contains(kToneTableIds, id)) return MP_KIND_REFUSED;
    if (id == IDC_MP_LOGO) return MP_KIND_LOGO;
    // The screen-only ids name buttons and readouts; a grid under one of
    // them (the VPI/VCI scan's configuration) is a result and prints.
    if (!Visible(h) || (Contains(kScreenOnlyIds, id) && !ClassIs(h, u"MFCGridCtrl")) || IsPushButton(h))
        return MP_KIND_REFUSED;
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CZoomGraph))) return MP_KIND_REFUSED;
    if (id == IDC_MP_DIAGRAM) return MP_KIND_DIAGRAM;
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CGraphicLine))) return MP_KIND_LINEGRAPH;
    if (GraphClassOf(wnd)) return MP_KIND_GRAPH;
    if (ClassIs(h, u"Edit") || ClassIs(h, u"Static") || ClassIs(h, u"Button")) return MP_KIND_TEXT;
    if (ClassIs(h, u"MFCGridCtrl")) return MP_KIND_GRID;
    return MP_KIND_OTHER;
}

MpCaptureResult MpCapturePage(CWnd* page, int mode, CPrintList& list) {
    MpCaptureResult result;
    if (!page || !page->GetSafeHwnd()) return result;
    result.bCaptured = true;
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    const std::vector<CaptureChild> children = AcceptedChildren(page, mode, pageRect);
    CRect extent(pageRect.left, pageRect.top, pageRect.left, pageRect.top);
    for (const CaptureChild& c : children) {
        extent.right = std::max(extent.right, c.rect.right);
        extent.bottom = std::max(extent.bottom, c.rect.bottom);
    }
    // A title has a line of its own: controls that reach into it (a notice
    // at the page's top) go down below it, and the whole page with them.
    int down = 0;
    if (list.m_nTitleId != 0)
        for (const CaptureChild& c : children)
            down = std::max(down, kTitleHeight + kTitleGap - std::abs(c.rect.top - pageRect.top));
    list.SetExtent(RECT{0, 0, extent.right - pageRect.left, extent.bottom - pageRect.top + down});
    AddTitle(list);
    for (const CaptureChild& c : children) {
        const RECT rect{std::abs(c.rect.left - pageRect.left), std::abs(c.rect.top - pageRect.top) + down,
                        std::abs(c.rect.right - pageRect.left),
                        std::abs(c.rect.bottom - pageRect.top) + down};
        AddObjectFor(list, c, rect, result);
    }
    // The colour keys the page paints beside its labels.
    const auto* view = dynamic_cast<const CMDlgView*>(page);
    if (view && mode == MP_CAPTURE_PAGE)
        for (const MpColourKey& key : view->GetColourKeys()) {
            POINT ends[2] = {key.from, key.to};
            page->ClientToScreen(&ends[0]);
            page->ClientToScreen(&ends[1]);
            const RECT rect{ends[0].x - pageRect.left, ends[0].y - pageRect.top + down,
                            ends[1].x - pageRect.left, ends[1].y - pageRect.top + down};
            CPrintObject* o = list.AddObject(CString(), rect, MP_PRINT_COLOUR_KEY);
            o->m_colour = key.colour;
            o->m_nLineWidth = key.width;
        }
    // A page that shows nothing on paper (a tab container whose pages are
    // captured on their own) prints no title over an empty area.
    if (list.GetCount() == 1 && list.HasTitle()) {
        list.RemoveTitle();
        list.SetExtent(RECT{});
    }
    return result;
}

BOOL CALLBACK HideChildWindowProc(HWND hWnd, LPARAM) {
    ::ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

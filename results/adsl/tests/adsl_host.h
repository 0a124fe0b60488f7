// What the ADSL tests share beside the result-page fixture.
#pragma once

#include "graph_scaling.h"
#include "mppagearea.h"
#include "result_pages.h"

namespace adsltest {

// A record whose data starts at record byte 4 in either container version
// (the oldest ADSL layouts keep their data where newer records keep the
// line number).
inline viewerhost::Bytes RecordFrom4(int version, WORD type, const viewerhost::Bytes& data) {
    if (version == 5) return viewerhost::Rec(5, type, data);
    viewerhost::Bytes rec = viewerhost::Rec(6, type, viewerhost::Bytes(data.begin() + 2, data.end()));
    rec[4] = data[0];
    rec[5] = data[1];
    return rec;
}

} // namespace adsltest

#include "commonlayout.h"

namespace adsltest {

// A zero-filled body of a common record type, its full layout length.
inline viewerhost::Bytes CommonBody(WORD type) {
    const AdslCommonLayout* layout = FindAdslCommonLayout(type);
    return viewerhost::Bytes(layout ? layout->length : 0, 0);
}

// The status block of a common body: synchronisation, cause, detected mode
// and line voltage (not in type 134).
inline void SetCommonStatus(viewerhost::Bytes& body, WORD type, BYTE sync, BYTE cause, BYTE mode,
                            WORD voltage) {
    const AdslCommonLayout* layout = FindAdslCommonLayout(type);
    const size_t at = layout->statusOffset;
    body[at] = sync;
    body[at + 1] = cause;
    body[at + 14] = mode;
    if (layout->statusLength == 17) viewerhost::PutLittleW(body, at + 15, voltage);
}

// Every long reference value "not part of the test".
inline void ClearLongReferences(viewerhost::Bytes& body, WORD type) {
    const AdslCommonLayout* layout = FindAdslCommonLayout(type);
    for (size_t i = 0; i < 8; ++i)
        viewerhost::PutLittleD(body, layout->referenceOffset + 4 * i, 0xFFFFFFFD);
}

} // namespace adsltest

namespace adsltest {

// A synchronised type-406 body whose detected mode announces the tone
// count of the CSV tone table (13: 512 tones, 3: 256).
inline viewerhost::Bytes ToneCountRecord(BYTE detectedMode) {
    viewerhost::Bytes body = CommonBody(406);
    SetCommonStatus(body, 406, 1, 0, detectedMode, 0);
    return body;
}

// The tone table of a CSV export from its heading line on; empty without
// that heading.
inline std::vector<std::u16string> ToneTable(const std::u16string& csv, const std::u16string& heading) {
    const std::vector<std::u16string> lines = viewerhost::CsvLines(csv);
    const auto at = std::find(lines.begin(), lines.end(), heading);
    return at == lines.end() ? std::vector<std::u16string>() : std::vector<std::u16string>(at, lines.end());
}

} // namespace adsltest

#include "pages/parcontainers.h"
#include "testkit/testkit.h"

namespace adsltest {

// Selects the line-result group's page of that class as a click on its tab
// does; the page shown, or null.
template <class Page> Page* ShowGroupPage(CParLineResult* group) {
    for (int i = 0; i < group->m_arrPages.GetSize(); ++i) {
        auto* page = dynamic_cast<Page*>(group->m_arrPages[i]);
        CRect item;
        if (!page || !group->m_wndTabs.GetItemRect(i, &item)) continue;
        qx::testkit::ClickAt(group->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
        qx::testkit::Pump();
        return group->m_pActivePage == page ? page : nullptr;
    }
    return nullptr;
}

// The page x of point k (from the graph's first shown point) of a graph
// laid out with plotLeft and step: the graph draws in its own client area,
// which starts at its window's left on the page.
inline int PointOnPage(CWnd& page, CWnd& graph, int plotLeft, float step, long long k) {
    return MpChildRect(graph, &page).left + PointX(plotLeft, step, k);
}

} // namespace adsltest

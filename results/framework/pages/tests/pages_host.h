// The fixture of the page tests: the viewer's test host with protocol files
// built on disk, opened as documents, and the overview record's builder.
#pragma once

#include "viewer_host.h"

#include "testkit/testkit.h"

#include <tuple>
#include <vector>

namespace pagestest {

using viewerhost::Bytes;

struct Cell {
    int row, column;
    WORD id;
    BYTE state;
};

// An overview body of the current layout (257 bytes) or, with older set, of
// the older one (256 bytes, no byte 3).
inline Bytes OverviewBody(BYTE rows, BYTE columns, const std::vector<Cell>& cells,
                          const std::vector<std::pair<WORD, WORD>>& links, BYTE count, bool older = false) {
    const size_t shift = older ? 1 : 0;
    Bytes body(257 - shift, 0);
    body[0] = 0x11;
    body[1] = columns;
    body[2] = rows;
    body[4 - shift] = count;
    for (const Cell& c : cells) {
        const size_t at = 5 - shift + c.row * 30 + c.column * 3;
        body[at] = BYTE(c.id);
        body[at + 1] = BYTE(c.id >> 8);
        body[at + 2] = c.state;
    }
    for (size_t i = 0; i < links.size(); ++i) {
        const size_t at = 125 - shift + i * 4;
        body[at] = BYTE(links[i].first);
        body[at + 1] = BYTE(links[i].first >> 8);
        body[at + 2] = BYTE(links[i].second);
        body[at + 3] = BYTE(links[i].second >> 8);
    }
    return body;
}

class PagesHost : public viewerhost::ViewerHost {
protected:
    void SetUp() override {
        viewerhost::ViewerHost::SetUp();
        // The quit message an earlier test's host left would end the first
        // modal loop at once.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    CMeasProtView* Open(int version, const std::vector<Bytes>& records, const char* file = "p.hmp") {
        path = tmp / file;
        viewerhost::WriteFile(path, viewerhost::HmpFile(version, records));
        doc = OpenDocument(path);
        view = doc ? ViewOf(doc) : nullptr;
        return view;
    }
    template <class T> T* Page() const { return view ? dynamic_cast<T*>(view->m_pPage) : nullptr; }
    // Selects a tab as the user does and shows its page.
    void SelectTab(int tab) {
        view->m_wndTabs.SetCurSel(tab);
        view->ShowPage(tab);
        qx::testkit::Pump();
    }
    int FindTab(const std::u16string& text) const {
        const auto texts = TabTexts(view);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return int(i);
        return -1;
    }
    tagMpRecord* Record(WORD type) const {
        return reinterpret_cast<tagMpRecord*>(doc->m_pContainer->FindRecord(type, 0));
    }

    std::filesystem::path path;
    CMeasProtDoc* doc = nullptr;
    CMeasProtView* view = nullptr;
};

} // namespace pagestest

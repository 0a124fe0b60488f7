// Arbitrary bytes as a block of a type of the access, interface and ISDN
// pages: the block is exactly as long as its length word (at least its
// 4-byte head, at most the input), in a buffer of that size, so that any
// read behind it is the page's. Its type word chooses the page, which is
// created headless through its table row, shown again and saved; the block
// must come out unchanged.
#include "hcfgnodedialog.h"
#include "rubricregistry.h"
#include "structfile.h"

#include "page_pane.h"
#include "temporary_wrappers.h"
#include "testkit/testkit.h"

#include <afxwin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The family's page classes, as its own lists name them.
const std::set<std::string> kFamily = {
#define ACCESS_GRID_PAGE(cls) #cls,
#include "accessgridpages.inc"
#undef ACCESS_GRID_PAGE
#define ACCESS_VIEW_PAGE(cls, templateId) #cls,
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::SetUnansweredTimeout(1);
        return true;
    }();
    (void)ready;
    if (size < 4) return 0;
    const size_t length = std::min<size_t>(size, std::max<size_t>(4, size_t(data[0] | data[1] << 8)));

    CWnd* pane = PagePane();
    if (!pane) return 0;
    const RUBRIC_TABLE& main = RubricTables[0];
    static const std::vector<int> rows = [&main] {
        std::vector<int> out;
        for (int r = 1; r < main.nRows - 1; ++r)
            if (kFamily.count(main.ppszPageClass[r])) out.push_back(r);
        return out;
    }();
    if (rows.empty()) return 0;
    // The block's type word chooses the page: the one of that type, else
    // the page of that index (modulo their number).
    const unsigned typeWord = unsigned(data[2] | data[3] << 8);
    int chosen = rows[typeWord % rows.size()];
    for (int r : rows)
        if (main.pRows[r].dwRubricId == typeWord) chosen = r;
    {
        const int r = chosen;
        std::vector<BYTE> block(data, data + length);
        block[0] = BYTE(length);
        block[1] = BYTE(length >> 8);
        block[2] = BYTE(main.pRows[r].dwRubricId);
        block[3] = BYTE(main.pRows[r].dwRubricId >> 8);
        const std::vector<BYTE> before = block;
        auto* rubric = reinterpret_cast<tagSTF_RUBRIC*>(block.data());
        CHxcfgConfigWrap* config = nullptr;
        if (CHcfgRbrcNodeDialog* page = main.pRows[r].pfnCreatePage(pane, rubric, config, nullptr)) {
            page->Transfer(FALSE);
            page->Transfer(TRUE);
            page->DestroyWindow();
            delete page;
            if (block != before) abort();
        }
    }
    qx::testkit::TakeProblems();
    DeleteTemporaryWrappers();
    return 0;
}

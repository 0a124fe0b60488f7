// The configuration page families on configurations made of arbitrary
// bytes. The input chooses the page and gives the other blocks of the
// configuration, the edited block (the last record of the body, so the body
// ends with it), the feature flags and the texts typed into the rows. The
// page of the families' lists is created headless through its table row,
// filled, given a text and an end of edit on four rows from one the texts'
// first byte chooses, and saved. The other
// blocks and the edited block's head (length, container, profile, sub id)
// must come out unchanged.
//
// Before the edits, the page is applied once without an edit: the whole
// body must come out as it went in.
//
// Input: u16 page (its index among the families' pages of every table, in
// table order, modulo their number), u16 edited block length, u8 profile
// index, then the edited block's bytes from offset 7; what follows is a list
// of records (u16 length, then the record's bytes behind its length word)
// and, behind them, the texts.
#include "configarray.h"
#include "hcfg_family_pages.h"
#include "hcfggridbasicdialog.h"
#include "hxcfgconfigwrap.h"
#include "rubricregistry.h"

#include "page_pane.h"
#include "testkit/testkit.h"
#include "temporary_wrappers.h"

#include <afxwin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kEditedRows = 4;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    size_t Take(size_t n) {
        const size_t from = std::min(at, size);
        at = std::min(size, from + n);
        return from;
    }
    unsigned Byte() {
        const size_t from = Take(1);
        return from < size ? data[from] : 0;
    }
    unsigned Word() { return Byte() | Byte() << 8; }
};

CString TextOf(const uint8_t* data, size_t size, size_t seed) {
    CString text;
    if (!size) return text;
    const size_t length = data[seed % size] % 100;
    for (size_t i = 0; i < length; ++i)
        text += WCHAR(data[(seed * 7 + i) % size]);
    return text;
}

// The edited block is the last record: every other record lies in front.
const BYTE* LastRecord(const CHxcfgConfigWrap& config) {
    const BYTE* record = nullptr;
    for (int i = 0, n = config.GetRecordCount(); i < n; ++i)
        if (const BYTE* next = config.NextRecord(record))
            record = next;
        else
            break;
    return record;
}

// A box an edit shows (a refused number, a text cut to its length) is
// answered as soon as it opens; left to the test kit's watchdog, each one
// waited for its timer and was logged, several times in most inputs. At
// most two boxes follow one end of an edit; answers left over are dropped
// after the page.
void AnswerTheNextBoxes() {
    while (qx::testkit::PendingAnswers() < 2)
        qx::testkit::AnswerMessageBox(IDOK);
}

struct PageRow {
    const RUBRIC_TABLE* table;
    int row;
};

// The families' pages: the rows of every table whose page class is theirs.
const std::vector<PageRow>& FamilyPages() {
    static const std::vector<PageRow> pages = [] {
        std::vector<PageRow> out;
        for (const RUBRIC_TABLE& table : RubricTables)
            for (int r = 1; r < table.nRows - 1; ++r)
                if (HcfgFamilyPageClasses().count(table.ppszPageClass[r])) out.push_back({&table, r});
        return out;
    }();
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::SetUnansweredTimeout(1);
        return true;
    }();
    (void)ready;
    Input in{data, size};
    const std::vector<PageRow>& pages = FamilyPages();
    if (pages.empty()) return 0;
    const PageRow chosen = pages[in.Word() % pages.size()];
    const size_t length = std::clamp<size_t>(in.Word(), 7, 600);
    const BYTE profile = BYTE(in.Byte());
    std::vector<BYTE> edited(length, 0);
    const size_t body = in.Take(length - 7);
    std::copy(data + body, data + in.at, edited.begin() + 7);
    std::vector<std::vector<BYTE>> others;
    for (int n = 0; n < 16 && in.at + 2 <= size; ++n) {
        const size_t recordLength = std::clamp<size_t>(in.Word(), 4, 400);
        std::vector<BYTE> record(recordLength, 0);
        const size_t from = in.Take(recordLength - 2);
        std::copy(data + from, data + in.at, record.begin() + 2);
        record[0] = BYTE(recordLength);
        record[1] = BYTE(recordLength >> 8);
        others.push_back(std::move(record));
    }
    const uint8_t* texts = data + in.at;
    const size_t textBytes = size - in.at;
    CONFIG_FEATURE_FLAGS flags{};
    for (size_t i = 0; i < sizeof flags.abFlag && i < size; ++i)
        flags.abFlag[i] = data[i] & 1;

    CWnd* pane = PagePane();
    if (!pane) return 0;
    // The chosen page, run once.
    [&] {
        const RUBRIC_TABLE& table = *chosen.table;
        const int r = chosen.row;
        const WORD id = WORD(table.pRows[r].dwRubricId);
        const WORD container = table.wContainerId;
        edited[0] = BYTE(length);
        edited[1] = BYTE(length >> 8);
        edited[2] = BYTE(container ? container : id);
        edited[3] = BYTE((container ? container : id) >> 8);
        edited[4] = profile;
        if (container) {
            edited[5] = BYTE(id);
            edited[6] = BYTE(id >> 8);
        }
        CHxcfgConfigWrap config;
        const BYTE info[76] = {1};
        if (!config.SetData(info, int(sizeof info))) return;
        for (const auto& record : others)
            config.AddRecords(record.data(), 1);
        if (!config.AddRecords(edited.data(), 1)) return;
        auto* block = const_cast<BYTE*>(LastRecord(config));
        if (!block || std::memcmp(block, edited.data(), length) != 0) abort();
        const std::vector<BYTE> before(config.GetBody(), config.GetBody() + config.GetBodyLength() + 4);
        const size_t blockAt = size_t(block - config.GetBody());

        CHcfgRbrcNodeDialog* page =
            table.pRows[r].pfnCreatePage(pane, reinterpret_cast<tagSTF_RUBRIC*>(block), &config, &flags);
        if (!page) return;
        // Shown and applied without an edit, the page writes nothing.
        page->Transfer(TRUE);
        if (std::memcmp(config.GetBody(), before.data(), before.size()) != 0) abort();
        if (auto* grid = dynamic_cast<CHcfgGridBasicDialog*>(page)) {
            // Four rows from one the texts' first byte chooses: every end of
            // edit stores and fills the grid anew, so all rows of a long page
            // in one input would cost as much as dozens of inputs. Rows may come and
            // go with each edit; a row past the grid is none.
            const int rows = std::max(1, grid->m_Grid.GetRowCount() - 1);
            const int first = 1 + (textBytes ? texts[0] : 0) % rows;
            for (int row = first; row < first + kEditedRows && row < 64 && row < grid->m_Grid.GetRowCount();
                 ++row) {
                grid->m_Grid.SetItemText(row, 1, TextOf(texts, textBytes, size_t(row) + r));
                AnswerTheNextBoxes();
                grid->EndEditCell(row, 1);
            }
        }
        AnswerTheNextBoxes();
        page->Transfer(TRUE);
        page->DestroyWindow();
        delete page;

        const BYTE* after = config.GetBody();
        if (config.GetBodyLength() + 4 != before.size()) abort();
        // The records in front of the edited block and its head are
        // untouched (a main-table block's fields start at +4).
        const size_t head = container ? 7 : 4;
        if (std::memcmp(after, before.data(), blockAt + head) != 0) abort();
    }();
    qx::testkit::Reset();
    DeleteTemporaryWrappers();
    return 0;
}

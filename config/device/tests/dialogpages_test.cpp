// The clock and printer pages in the editor's tree on files on disk: their
// controls where the templates put them, centred in the pane at any size,
// and the fields typed, corrected on Enter and on a save, stored.
#include "device_page_fixture.h"
#include "dialogpages.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace dialogpages_test {

namespace tk = qx::testkit;
namespace {

using namespace device_page_bytes;

struct DialogPages : DevicePageFixture {
    CHcfgRbrcNodeDialog* dialog = nullptr;

    // One file holding the block (fields from +4); its page shown.
    void ShowDialog(WORD id, const Bytes& fields) {
        WriteBlocks({{id, fields}});
        OpenPage(id);
        dialog = dynamic_cast<CHcfgRbrcNodeDialog*>(tree.m_pCurPage);
        ASSERT_NE(dialog, nullptr);
    }
    HWND Control(int id) { return ::GetDlgItem(dialog->m_hWnd, id); }
    std::u16string ControlText(int id) { return tk::Text(Control(id)); }
    void TypeInto(int id, std::u16string_view text, bool enter = true) { TypeInControl(id, text, enter); }
    // The pane and the page at a new size.
    void Resize(int cx, int cy) {
        pane.MoveWindow(300, 0, cx, cy);
        dialog->MoveWindow(0, 0, cx, cy);
        tk::Pump();
    }
    static std::vector<long> Corners(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }
    CRect InPage(HWND control) {
        CRect r;
        ::GetWindowRect(control, &r);
        dialog->ScreenToClient(&r);
        return r;
    }
    // Every control at its template place relative to the first, and the
    // box around them centred in the page.
    void ExpectLaidOut(const std::vector<std::pair<int, CRect>>& places) {
        const CRect first = InPage(Control(places.front().first));
        CRect firstUnits = places.front().second;
        dialog->MapDialogRect(&firstUnits);
        CRect around;
        for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            around.UnionRect(around.IsRectEmpty() ? InPage(child) : around, InPage(child));
        for (const auto& [id, units] : places) {
            SCOPED_TRACE(id);
            // Place and size are converted apart, as the dialog does.
            CRect place(units.left, units.top, units.left, units.top);
            CRect size(0, 0, units.Width(), units.Height());
            dialog->MapDialogRect(&place);
            dialog->MapDialogRect(&size);
            CRect expected(place.TopLeft(), size.Size());
            expected.OffsetRect(first.left - firstUnits.left, first.top - firstUnits.top);
            EXPECT_EQ(Corners(InPage(Control(id))), Corners(expected));
        }
        CRect client;
        dialog->GetClientRect(&client);
        EXPECT_NEAR(around.left, client.right - around.right, 1);
        EXPECT_NEAR(around.top, client.bottom - around.bottom, 1);
    }
    void ExpectRendered(const std::string& name) {
        const std::string png = (dir / name).string();
        ASSERT_TRUE(tk::RenderToPng(dialog->m_hWnd, png));
        EXPECT_GT(std::filesystem::file_size(png), 100u);
        // A field's inside is painted white, the page around it is not.
        const CRect field = InPage(Control(CHlxDate2::IDC_DAY));
        if (field.Width() > 0) {
            CRect page;
            dialog->GetClientRect(&page);
            EXPECT_EQ(tk::PixelAt(dialog->m_hWnd, field.right - 4, field.CenterPoint().y),
                      RGB(255, 255, 255));
            EXPECT_NE(tk::PixelAt(dialog->m_hWnd, 2, 2), RGB(255, 255, 255));
        }
    }
};

} // namespace

TEST_F(DialogPages, DatePageLaidOutAndCentredAtTwoSizes) {
    ShowDialog(0xC3, {99, 12, 31, 23, 59});
    const std::vector<std::pair<int, CRect>> places = {
        {CHlxDate2::IDC_DAY, CRect(47, 22, 62, 34)},    {CHlxDate2::IDC_MONTH, CRect(76, 22, 91, 34)},
        {CHlxDate2::IDC_YEAR, CRect(105, 22, 120, 34)}, {CHlxDate2::IDC_HOUR, CRect(47, 41, 62, 53)},
        {CHlxDate2::IDC_MINUTE, CRect(76, 41, 91, 53)},
    };
    for (const auto& [cx, cy] : {std::pair{600, 600}, std::pair{900, 420}}) {
        SCOPED_TRACE(cx);
        Resize(cx, cy);
        ExpectLaidOut(places);
        ExpectRendered("date" + std::to_string(cx) + ".png");
    }
    EXPECT_EQ(ControlText(CHlxDate2::IDC_DAY), u"31");
    EXPECT_EQ(ControlText(CHlxDate2::IDC_YEAR), u"99");
    EXPECT_EQ(::SendMessageW(Control(CHlxDate2::IDC_MINUTE), EM_GETLIMITTEXT, 0, 0), 2);
}

struct DateCase {
    int id;
    std::u16string typed;
    std::u16string shown;
    size_t offset;
    BYTE stored;
};

// Corrected on Enter, and the same on a save without Enter.
TEST_F(DialogPages, DateFieldsCorrectedAndStored) {
    const std::vector<DateCase> cases = {
        {CHlxDate2::IDC_MONTH, u"13", u"12", 5, 12},  {CHlxDate2::IDC_MONTH, u"00", u"1", 5, 1},
        {CHlxDate2::IDC_DAY, u"00", u"1", 6, 1},      {CHlxDate2::IDC_DAY, u"32", u"31", 6, 31},
        {CHlxDate2::IDC_MINUTE, u"75", u"59", 8, 59}, {CHlxDate2::IDC_HOUR, u"24", u"23", 7, 23},
        {CHlxDate2::IDC_YEAR, u"99", u"99", 4, 99},   {CHlxDate2::IDC_HOUR, u"7", u"7", 7, 7},
        {CHlxDate2::IDC_MONTH, u"x", u"1", 5, 1},     {CHlxDate2::IDC_MINUTE, u"123", u"12", 8, 12},
    };
    for (bool enter : {true, false}) {
        for (const DateCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " " << std::string(c.typed.begin(), c.typed.end())
                                            << " " << (enter ? "Enter" : "save"));
            ShowDialog(0xC3, {26, 6, 15, 10, 30});
            Bytes expected = PageBlock();
            expected[c.offset] = c.stored;
            TypeInto(c.id, c.typed, enter);
            if (enter) {
                EXPECT_EQ(ControlText(c.id), c.shown);
                EXPECT_EQ(PageBlock(), expected);
            }
            Save();
            EXPECT_EQ(SavedBlock(0xC3), expected);
        }
    }
}

namespace {

// A printer block: code, then nine sequences of a length and eight bytes.
Bytes PrinterFields(BYTE code, const std::vector<Bytes>& sequences = {}) {
    Bytes f = Zeroed(86);
    f[0] = code;
    for (size_t s = 0; s < sequences.size(); ++s) {
        f[1 + 9 * s] = BYTE(sequences[s].size());
        std::copy(sequences[s].begin(), sequences[s].end(), f.begin() + long(2 + 9 * s));
    }
    return f;
}

} // namespace

TEST_F(DialogPages, PrinterPageLaidOutAndFilled) {
    ShowDialog(0xC5, PrinterFields(1, {{27, 64}, {1, 2, 3}, {}, {9, 9, 9, 9, 9, 9, 9, 9}}));
    const std::vector<std::pair<int, CRect>> places = {
        {CHlxPrinter::IDC_PRINTER, CRect(100, 7, 214, 78)},
        {1022, CRect(100, 26, 118, 38)},
        {1031, CRect(100, 45, 118, 57)},
        {1030, CRect(119, 45, 137, 57)},
        {1032, CRect(138, 45, 156, 57)},
        {1093, CRect(233, 186, 251, 198)},
    };
    for (const auto& [cx, cy] : {std::pair{700, 520}, std::pair{1000, 800}}) {
        SCOPED_TRACE(cx);
        Resize(cx, cy);
        // The combo box's height is its list's; its top-left corner is the template's.
        const CRect combo = InPage(Control(CHlxPrinter::IDC_PRINTER));
        CRect first = InPage(Control(1022));
        CRect units(100, 7, 100, 26);
        dialog->MapDialogRect(&units);
        EXPECT_EQ(combo.left, first.left);
        EXPECT_EQ(combo.top - first.top, units.top - units.bottom);
        ExpectLaidOut({places.begin() + 1, places.end()});
        ASSERT_TRUE(
            tk::RenderToPng(dialog->m_hWnd, (dir / ("printer" + std::to_string(cx) + ".png")).string()));
    }
    // Binding follows the place: 1031 holds byte 1 of sequence 2.
    EXPECT_EQ(ControlText(1022), u"27");
    EXPECT_EQ(ControlText(1023), u"64");
    EXPECT_EQ(ControlText(1024), u"");
    EXPECT_EQ(ControlText(1031), u"1");
    EXPECT_EQ(ControlText(1030), u"2");
    EXPECT_EQ(ControlText(1032), u"3");
    EXPECT_EQ(ControlText(1053), u"9");

    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(Control(CHlxPrinter::IDC_PRINTER)));
    for (int fill = 0; fill < 3; ++fill)
        dialog->Transfer(FALSE);
    ASSERT_EQ(combo->GetCount(), 3);
    std::vector<std::u16string> names;
    for (int i = 0; i < 3; ++i) {
        CString text;
        combo->GetLBText(i, text);
        names.emplace_back(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"HP", u"Epson", u"Escape sequenz"}));
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(DialogPages, PrinterFieldsCorrectedAndStored) {
    // Fields 1, 2 and 5 of sequence 3: length 5, bytes 3 and 4 zero.
    ShowDialog(0xC5, PrinterFields(0, {{}, {5, 6}}));
    Bytes expected = PageBlock();
    TypeInto(CHlxPrinter::ByteControlId(2, 0), u"27", false);
    TypeInto(CHlxPrinter::ByteControlId(2, 1), u"300", false);
    TypeInto(CHlxPrinter::ByteControlId(2, 4), u"-4");
    EXPECT_EQ(ControlText(CHlxPrinter::ByteControlId(2, 1)), u"255");
    EXPECT_EQ(ControlText(CHlxPrinter::ByteControlId(2, 4)), u"0");
    // Sequence 2 through its swapped ids: byte 2 emptied, byte 1 kept.
    TypeInto(1030, u"", false);
    TypeInto(1031, u"abc");
    EXPECT_EQ(ControlText(1031), u"abc") << "a text without a number stays";
    const Bytes seq3 = {5, 27, 255, 0, 0, 0, 0, 0, 0};
    std::copy(seq3.begin(), seq3.end(), expected.begin() + 23);
    const Bytes seq2 = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(seq2.begin(), seq2.end(), expected.begin() + 14);
    EXPECT_EQ(PageBlock(), expected);

    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(Control(CHlxPrinter::IDC_PRINTER)));
    combo->SetCurSel(2);
    expected[4] = 2;
    Save();
    EXPECT_EQ(SavedBlock(0xC5), expected);

    // A stored code the list does not hold selects nothing and stays.
    ShowDialog(0xC5, PrinterFields(7));
    combo = static_cast<CComboBox*>(CWnd::FromHandle(Control(CHlxPrinter::IDC_PRINTER)));
    EXPECT_EQ(combo->GetCurSel(), -1);
    TypeInto(1022, u"12");
    Save();
    const Bytes saved = SavedBlock(0xC5);
    EXPECT_EQ(saved[4], 7);
    EXPECT_EQ(Bytes(saved.begin() + 5, saved.begin() + 7), (Bytes{1, 12}));
}

// Tab goes through every input of the page and from its last on to the
// tree; Shift+Tab back through them and from the first to the tree. Coming
// from the tree, Tab starts at the first input and Shift+Tab at the last.
TEST_F(DialogPages, TabAndShiftTabGoThroughEveryInputAndOnToTheTree) {
    CHcfgNodeDialog::SetLeaveWindow(tree.m_hWnd);
    struct Case {
        WORD id;
        Bytes fields;
        size_t inputs;
    } const cases[] = {{0xC3, {26, 6, 15, 10, 30}, 5}, {0xC5, PrinterFields(1), 73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ShowDialog(c.id, c.fields);
        std::vector<HWND> controls = tk::DialogInputs(dialog->m_hWnd);
        ASSERT_EQ(controls.size(), c.inputs);
        for (const bool back : {false, true}) {
            SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
            std::vector<HWND> expected = controls;
            if (back) std::reverse(expected.begin(), expected.end());
            expected.push_back(tree.m_hWnd);
            ::SetFocus(tree.m_hWnd);
            dialog->EnterFrom(back);
            std::vector<HWND> all = controls;
            all.push_back(tree.m_hWnd);
            EXPECT_EQ(tk::TabCycle(all, back, int(c.inputs)), expected);
        }
    }
    CHcfgNodeDialog::SetLeaveWindow(nullptr);
}

} // namespace dialogpages_test

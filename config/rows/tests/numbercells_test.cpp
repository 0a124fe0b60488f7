// Texts typed into every number cell of every page the editor shows: after
// each end of an edit every cell shows what a fill of the page from the
// stored bytes shows, a refused text leaves the bytes and the cell as they
// were, and a text that is no number (a word behind the digits, a
// thousands separator, a blank between digits, a decimal sign in a whole
// number) is refused with a box and never changes a byte. The grid stays
// as the user had it: the focus cell, the top row, the selected row and
// the keyboard focus; Tab goes on to the next cell.
#include "hcfg_family_pages.h"
#include "hcfg_page_fixture.h"
#include "gridrows.h"

#include "grid/GridCellCombo.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <set>

namespace numbercells_test {

using Bytes = std::vector<BYTE>;

const std::u16string kTexts[] = {u"-1",         u"-5",         u"0",     u"255",  u"256",  u"65535",
                                 u"65536",      u"4294967295", u"4294967296", u"300", u"99999999999",
                                 u"1,000",      u"12.5",       u" 7",    u"+5",   u"0x10", u"7abc",
                                 u"",           u"1 000"};

// What a cell shows, as a number row shows it: digits with at most one
// decimal sign, then a unit ("100.0 %", "30 s", "1E-07"); addresses, hex
// bytes, times and names are no number cells.
struct NumberCell {
    bool whole = false;
    bool codec = false; // a row whose own codec reads another part of the text
};
std::optional<NumberCell> NumberCellOf(const CString& shown) {
    const CString unit = HcfgShownUnit(shown);
    if (shown.Left(2).CompareNoCase(u"0x") == 0 || !HcfgIsDecimalText(shown, unit)) return std::nullopt;
    NumberCell cell;
    cell.whole = shown.FindOneOf(u".,") < 0 || shown.FindOneOf(u".,") >= shown.GetLength() - unit.GetLength();
    // Digits in the unit ("1E-07", "01 02") or a leading zero ("0F", "01"
    // read as hexadecimal): the row's codec decides.
    cell.codec = unit.FindOneOf(u"0123456789-:") >= 0 ||
                 (shown.GetLength() > 1 && shown[0] == u'0' && CString(u" .,").Find(shown[1]) < 0);
    return cell;
}

// Texts that are no number of the row: refused, whatever the page's limits.
bool NeverTaken(const std::u16string& text, const NumberCell& cell) {
    if (cell.codec) return false;
    return text == u"7abc" || text == u"1 000" || text == u"0x10" ||
           (cell.whole && (text == u"12.5" || text == u"1,000"));
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The walk goes by groups of page families, each over the blocks of its
// page classes shown from one file built for the group; every page class
// lies in exactly one group. Large families are split by class (the copper
// auto tests and wire types, with a hundred rows and more each, and the
// IPTV pages of the xDSL profiles).
struct WalkGroup {
    const char* name;
    std::vector<std::string> families;
    std::vector<std::string> only = {};    // the class names' beginnings taken (none: every class)
    std::vector<std::string> without = {}; // and those left
};
const WalkGroup kGroups[] = {
    {"copperAutoTests", {"copperpagelist"}, {"CKelvaneAutoTest"}},
    {"copperWireTypes05", {"copperpagelist"}, {"CCopperWireType05"}},
    {"copperWireTypes", {"copperpagelist"}, {"CCopperWireType"}, {"CCopperWireType05"}},
    {"iptvOfXdslProfiles", {"iptvpagelist"}, {"CAdsl"}},
    {"iptv", {"iptvpagelist"}, {}, {"CAdsl"}},
    {"trafficGenerators", {"trafficgenpagelist"}},
    {"iperf", {"iperfpagelist"}},
    {"rfcCommon", {"rfccommonpagelist"}},
    {"rfcTests", {"rfctestpagelist", "rfcselectionpagelist", "rfcframetablelist"}},
    {"ipTests",
     {"truepacepagelist", "testsettingpagelist", "pingpagelist", "portcheckpagelist", "iptablespagelist",
      "serverprofilepagelist", "downloadpagelist", "speedtestpagelist", "autotestpagelist"}},
    {"virtualLinesAndAccess", {"vlpagelist", "accesspagelist", "accessgridpages", "accessviewpages"}},
    {"xdslAndMedia", {"mediapagelist", "xdsloptpagelist", "shdslpagelist", "autodetectpagelist", "xdslratedpagelist"}},
    {"deviceAndCopper", {"devicepagelist", "servicepagelist", "copperpagelist"}, {}, {"CKelvaneAutoTest", "CCopperWireType"}},
};

bool StartsWithAny(const std::string& cls, const std::vector<std::string>& beginnings) {
    return std::any_of(beginnings.begin(), beginnings.end(),
                       [&](const std::string& beginning) { return cls.rfind(beginning, 0) == 0; });
}

bool InGroup(const WalkGroup& group, const std::string& cls) {
    const auto& families = group.families;
    return std::find(families.begin(), families.end(), HcfgPageFamilies().at(cls)) != families.end() &&
           (group.only.empty() || StartsWithAny(cls, group.only)) && !StartsWithAny(cls, group.without);
}

// A part of the walk: a group's blocks, every byte of their fields fill
// (1: small numbers; 0x0F: the rows behind mask bits shown too).
struct WalkPart {
    BYTE fill;
    const WalkGroup* group; // null: every family
};
void PrintTo(const WalkPart& part, std::ostream* out) {
    *out << int(part.fill) << " " << (part.group ? part.group->name : "every family");
}

// One block type per page class.
std::vector<HcfgRawBlock> Blocks(const WalkPart& part) {
    std::vector<HcfgRawBlock> blocks;
    std::set<std::string> classes;
    for (const HcfgFamilyBlockType& type : HcfgFamilyBlockTypes()) {
        if (type.cls == "CHcfgNodeInterfacesDialog" || (part.group && !InGroup(*part.group, type.cls)) ||
            !classes.insert(type.cls).second)
            continue;
        Bytes payload(420, part.fill);
        if (!type.wContainer) payload.insert(payload.begin(), BYTE(0));
        blocks.push_back({type.wContainer, type.wId, type.cls, std::move(payload)});
    }
    return blocks;
}

std::vector<WalkPart> GroupParts() {
    std::vector<WalkPart> parts;
    for (const BYTE fill : {BYTE(1), BYTE(0x0F)})
        for (const WalkGroup& group : kGroups)
            parts.push_back({fill, &group});
    return parts;
}

std::string PartName(const ::testing::TestParamInfo<WalkPart>& info) {
    return std::string(info.param.fill == 1 ? "ones" : "lowNibble") +
           (info.param.group ? std::string("_") + info.param.group->name : std::string());
}

// The boxes an edit may show: a page's own note on another row (an empty
// name) may come before the refusal of the edited text.
struct Boxes {
    qx::testkit::MessageBoxSeen seen[2];
    Boxes() {
        for (auto& box : seen)
            qx::testkit::AnswerMessageBox(IDOK, &box);
    }
    // The refusal, or the first box when none is one.
    const qx::testkit::MessageBoxSeen& Refusal() const { return NoteFirst() ? seen[1] : seen[0]; }
    // A page's note came before the refusal: the note's row may have
    // changed (a name filled up), so only the edited row keeps its value.
    bool NoteFirst() const { return seen[1].seen && seen[1].text.find(u"is refused.") != std::u16string::npos; }
};

struct NumberCells : HcfgPageFixture {
    bool Editable(int row, int col = 1) {
        CGridCellBase* cell = Grid().GetCell(row, col);
        return cell && !(Grid().GetItemState(row, col) & GVIS_READONLY) &&
               !dynamic_cast<CGridCellCombo*>(cell);
    }
    // What a user sees of the grid: the focus cell, the top visible row and
    // the selected cells (rows, then columns), and whether the keyboard
    // focus is in the grid.
    using View = std::array<int, 8>;
    View ViewNow() {
        const CCellID focus = Grid().GetFocusCell();
        const CCellRange selected = Grid().GetSelectedCellRange();
        return {focus.row,           focus.col,           Grid().GetTopleftNonFixedCell().row,
                selected.GetMinRow(), selected.GetMaxRow(), selected.GetMinCol(),
                selected.GetMaxCol(), ::GetFocus() == Grid().m_hWnd};
    }
    // The cell as a user comes to it: scrolled on screen, its row selected
    // and its cell the focus cell. The view then.
    View UserAt(int row, int col) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, col);
        Grid().SetSelectedRange(row, Grid().GetFixedColumnCount(), row, Grid().GetColumnCount() - 1);
        Grid().EnsureVisible(row, col);
        return ViewNow();
    }
    // The next cell after from in Tab's order, along the row and on to the
    // next row's first value cell (the previous with back), where the grid
    // opens an editor; invalid past the grid's ends.
    CCellID NextEditorCell(CCellID from, bool back) {
        const int first = Grid().GetFixedColumnCount(), columns = Grid().GetColumnCount();
        const int step = back ? -1 : 1;
        for (int r = from.row, c = from.col;;) {
            c += step;
            if (c < first || c >= columns) {
                r += step;
                c = back ? columns - 1 : first;
            }
            if (r < Grid().GetFixedRowCount() || r >= Rows()) return CCellID();
            if (Grid().CanEditCell(r, c)) return CCellID(r, c);
        }
    }
    // Tab ends the edit and goes on to the next cell where an editor opens,
    // editing there; the edit opened is left with Escape.
    void ExpectTabGoesOn(int row, int col, const std::u16string& text) {
        const CCellID next = NextEditorCell(CCellID(row, col), false);
        const CCellID expected = next.IsValid() ? next : CCellID(row, col);
        const Boxes boxes;
        TypeAt(row, col, text, VK_TAB);
        const CCellID focus = Grid().GetFocusCell();
        EXPECT_EQ(std::make_pair(focus.row, focus.col), std::make_pair(expected.row, expected.col))
            << "Tab went elsewhere than the next cell";
        EXPECT_EQ(Grid().IsItemEditing(focus.row, focus.col), next.IsValid());
        if (Grid().IsItemEditing(focus.row, focus.col)) {
            qx::testkit::PressKey(VK_ESCAPE);
            qx::testkit::Pump();
        }
        EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>());
        qx::testkit::Reset();
        qx::testkit::SetUnansweredTimeout(200);
    }
    // Every cell below the header, row by row.
    std::vector<std::u16string> Table() {
        std::vector<std::u16string> cells;
        for (int r = 1; r < Rows(); ++r)
            for (int c = 0; c < Grid().GetColumnCount(); ++c)
                cells.push_back(Text(r, c));
        return cells;
    }
};

// A refusal names the row edited and the text typed there, whichever cell
// has the focus when the box shows.
void ExpectBoxNamesRow(const qx::testkit::MessageBoxSeen& box, const std::u16string& label,
                       const std::u16string& typed) {
    if (!box.seen || box.text.find(u"is refused.") == std::u16string::npos) return;
    EXPECT_EQ(box.text.find(label + u" \"" + typed + u"\" is refused."), 0u) << Narrow(box.text);
}

struct NumberCellsWalk : NumberCells, ::testing::WithParamInterface<WalkPart> {};

TEST_P(NumberCellsWalk, EveryNumberCellShowsWhatIsStoredAndARefusalKeepsIt) {
    qx::testkit::SetUnansweredTimeout(200);
    const std::vector<HcfgRawBlock> blocks = Blocks(GetParam());
    WriteEveryBlock(blocks);
    size_t pages = 0, rows = 0, edits = 0;
    for (const HcfgRawBlock& block : blocks) {
        SCOPED_TRACE(block.cls);
        if (!OpenBlockPage(block)) continue;
        ++pages;
        for (int row = 1; row < Rows(); ++row) {
            if (Grid().GetColumnCount() != 2 || !Editable(row)) continue;
            const auto cell = NumberCellOf(Grid().GetItemText(row, 1));
            if (!cell) continue;
            ++rows;
            const std::u16string label = Label(row);
            for (const std::u16string& text : kTexts) {
                // Rows may come and go with an edit: the row keeps its label.
                if (row >= Rows() || Label(row) != label || Grid().GetColumnCount() != 2 || !Editable(row))
                    break;
                SCOPED_TRACE(Narrow(label) + " \"" + Narrow(text) + "\"");
                const Bytes before = PageBlock();
                const std::u16string shownBefore = Value(row);
                const View view = UserAt(row, 1);
                const Boxes boxes;
                Type(row, text);
                ++edits;
                EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>());
                qx::testkit::Reset();
                qx::testkit::SetUnansweredTimeout(200);
                const qx::testkit::MessageBoxSeen& box = boxes.Refusal();
                ExpectBoxNamesRow(box, label, text);
                const bool refused = box.seen && box.text.find(u"is refused.") != std::u16string::npos;
                if (refused) {
                    if (!boxes.NoteFirst()) {
                        EXPECT_EQ(PageBlock(), before);
                    }
                    EXPECT_EQ(Value(row), shownBefore);
                }
                if (NeverTaken(text, *cell)) {
                    if (!boxes.NoteFirst()) {
                        EXPECT_EQ(PageBlock(), before) << "stored from a text that is no number";
                    }
                    EXPECT_EQ(Value(row), shownBefore);
                    EXPECT_TRUE(refused) << "a text that is no number taken without a word";
                }
                if (row < Rows() && Label(row) == label) {
                    EXPECT_EQ(ViewNow(), view) << "the grid's view moved with the edit";
                }
                const HcfgLines shown = Shown();
                page->Transfer(FALSE);
                EXPECT_EQ(Shown(), shown) << "a cell shows other than what is stored";
            }
            if (row < Rows() && Label(row) == label && Editable(row)) ExpectTabGoesOn(row, 1, kTexts[0]);
        }
    }
    EXPECT_GT(pages, 0u);
    // Filled with ones every group shows number rows; a few layouts filled
    // with 0x0F show none (the copper auto-test profiles and wire types).
    if (GetParam().fill == 1) {
        EXPECT_GT(rows, 0u);
    }
    std::printf("%zu pages, %zu number rows, %zu edits\n", pages, rows, edits);
}

// The grids with a value column per direction or entry: every number cell
// of every column, the same texts, and the same reading of them: a text
// that is no number is refused with a box and changes nothing.
struct WideGridsWalk : NumberCells, ::testing::WithParamInterface<WalkPart> {};

TEST_P(WideGridsWalk, EveryColumnOfAWideGridShowsWhatIsStoredAndARefusalNamesItsRow) {
    qx::testkit::SetUnansweredTimeout(200);
    const std::vector<HcfgRawBlock> blocks = Blocks(GetParam());
    WriteEveryBlock(blocks);
    size_t pages = 0, cells = 0, refusals = 0;
    for (const HcfgRawBlock& block : blocks) {
        SCOPED_TRACE(block.cls);
        if (!OpenBlockPage(block)) continue;
        if (Grid().GetColumnCount() <= 2) continue;
        ++pages;
        for (int row = 1; row < Rows(); ++row)
            for (int col = 1; col < Grid().GetColumnCount(); ++col) {
                if (!Editable(row, col)) continue;
                const auto cell = NumberCellOf(Grid().GetItemText(row, col));
                if (!cell) continue;
                ++cells;
                const std::u16string label = Label(row);
                for (const std::u16string& text : kTexts) {
                    if (row >= Rows() || Label(row) != label || !Editable(row, col)) break;
                    SCOPED_TRACE(Narrow(label) + " column " + std::to_string(col) + " \"" + Narrow(text) +
                                 "\"");
                    const Bytes before = PageBlock();
                    const std::u16string shownBefore = Text(row, col);
                    const View view = UserAt(row, col);
                    const Boxes boxes;
                    TypeAt(row, col, text);
                    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>());
                    qx::testkit::Reset();
                    qx::testkit::SetUnansweredTimeout(200);
                    const qx::testkit::MessageBoxSeen& box = boxes.Refusal();
                    ExpectBoxNamesRow(box, label, text);
                    if (box.seen && box.text.find(u"is refused.") != std::u16string::npos) {
                        ++refusals;
                        EXPECT_EQ(PageBlock(), before);
                        EXPECT_EQ(Text(row, col), shownBefore);
                    }
                    if (NeverTaken(text, *cell)) {
                        EXPECT_EQ(PageBlock(), before) << "stored from a text that is no number";
                        EXPECT_EQ(Text(row, col), shownBefore);
                        EXPECT_TRUE(box.seen && box.text.find(u"is refused.") != std::u16string::npos)
                            << "a text that is no number taken without a word";
                    }
                    if (row < Rows() && Label(row) == label) {
                        EXPECT_EQ(ViewNow(), view) << "the grid's view moved with the edit";
                    }
                    const std::vector<std::u16string> shown = Table();
                    page->Transfer(FALSE);
                    EXPECT_EQ(Table(), shown) << "a cell shows other than what is stored";
                }
                if (row < Rows() && Label(row) == label && Editable(row, col)) ExpectTabGoesOn(row, col, kTexts[0]);
            }
    }
    EXPECT_GT(pages, 5u);
    EXPECT_GT(refusals, 0u);
    std::printf("%zu wide pages, %zu number cells, %zu refusals\n", pages, cells, refusals);
}

// Tab and Shift+Tab in the editor of every cell where one opens, and after
// Enter has closed that editor, on every page: editing goes on in the next
// (previous) cell where the grid opens an editor, and the next digit typed
// lands in that editor; past the grid's ends the keys leave the grid for
// the tree, and the next digit never lands in the cell left.
// A share of a walk part: the rows whose number leaves share when divided
// by shares (the IPTV pages' long grids in three shares); the keys pressed
// in the editor, or after Enter.
struct TabWalkShare {
    WalkPart part;
    int share = 0, shares = 1;
    bool afterEnter = false;
};
void PrintTo(const TabWalkShare& share, std::ostream* out) {
    PrintTo(share.part, out);
    *out << " " << share.share << "/" << share.shares << (share.afterEnter ? " after Enter" : "");
}
std::vector<TabWalkShare> TabWalkShares() {
    std::vector<TabWalkShare> shares;
    for (const bool afterEnter : {false, true})
        for (const WalkPart& part : GroupParts()) {
            const int n = std::string(part.group->name).rfind("iptv", 0) == 0 ? 3 : 1;
            for (int share = 0; share < n; ++share)
                shares.push_back({part, share, n, afterEnter});
        }
    return shares;
}
std::string TabWalkShareName(const ::testing::TestParamInfo<TabWalkShare>& info) {
    const TabWalkShare& s = info.param;
    return PartName({s.part, info.index}) + (s.shares > 1 ? "_" + std::to_string(s.share) : "") +
           (s.afterEnter ? "_afterEnter" : "");
}

struct TabWalk : NumberCells, ::testing::WithParamInterface<TabWalkShare> {
    void SetUp() override {
        NumberCells::SetUp();
        CHcfgNodeDialog::SetLeaveWindow(tree.m_hWnd);
    }
    void TearDown() override {
        CHcfgNodeDialog::SetLeaveWindow(nullptr);
        NumberCells::TearDown();
    }
    // Boxes an end of edit may show (a page's notes on the texts it keeps).
    static void AnswerBoxes() {
        for (int i = 0; i < 4; ++i)
            qx::testkit::AnswerMessageBox(IDOK);
    }
    static void Settle() {
        EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>());
        qx::testkit::Reset();
        qx::testkit::SetUnansweredTimeout(200);
    }
    // The window that has the focus after the key on the cell without an editor.
    HWND LeftTo(CCellID cell, UINT modifiers) {
        Grid().SetFocus();
        Grid().SetFocusCell(cell.row, cell.col);
        qx::testkit::PressKey(VK_TAB, modifiers);
        qx::testkit::Pump();
        return ::GetFocus();
    }
    // The cell's editor opened and left with the key (with Enter first when
    // afterEnter); false when the page changed its rows on the way (an end
    // of edit may fill them anew).
    bool ExpectTabFrom(CCellID cell, bool back, bool afterEnter) {
        const UINT modifiers = back ? qx::testkit::kShift : 0;
        const CCellID next = NextEditorCell(cell, back);
        if (!next.IsValid()) {
            EXPECT_EQ(LeftTo(cell, modifiers), tree.m_hWnd)
                << "the grid's end left elsewhere than for the tree";
        }
        const int rows = Rows();
        const std::u16string label = Label(cell.row);
        AnswerBoxes();
        Grid().SetFocus();
        Grid().SetFocusCell(cell.row, cell.col);
        qx::testkit::PressKey(VK_F2);
        EXPECT_TRUE(Grid().IsItemEditing(cell.row, cell.col)) << "no editor where the grid opens one";
        if (afterEnter) {
            qx::testkit::PressKey(VK_RETURN);
            qx::testkit::Pump();
            Settle();
            AnswerBoxes();
            if (Rows() != rows || Label(cell.row) != label) return false;
            EXPECT_FALSE(Grid().IsItemEditing(cell.row, cell.col)) << "Enter left the editor open";
            Grid().SetFocus();
            Grid().SetFocusCell(cell.row, cell.col);
        }
        qx::testkit::PressKey(VK_TAB, modifiers);
        qx::testkit::Pump();
        Settle();
        if (Rows() != rows || Label(cell.row) != label) return false;
        const CCellID focus = Grid().GetFocusCell();
        EXPECT_FALSE(Grid().IsItemEditing(cell.row, cell.col));
        if (!next.IsValid()) {
            EXPECT_EQ(std::make_pair(focus.row, focus.col), std::make_pair(cell.row, cell.col));
            EXPECT_EQ(::GetFocus(), tree.m_hWnd) << "the grid's end left elsewhere than for the tree";
            // The next value typed goes to the tree, not into the cell left.
            const std::u16string left = Text(cell.row, cell.col);
            qx::testkit::TypeText(u"5");
            qx::testkit::Pump();
            Settle();
            EXPECT_EQ(tree.m_pCurPage, page) << "the digit typed in the tree showed another page";
            EXPECT_FALSE(Grid().IsItemEditing(cell.row, cell.col)) << "the next value reopened the cell left";
            if (Rows() == rows && Label(cell.row) == label) {
                EXPECT_EQ(Text(cell.row, cell.col), left) << "the next value went into the cell left";
            }
            return true;
        }
        EXPECT_EQ(std::make_pair(focus.row, focus.col), std::make_pair(next.row, next.col))
            << "went elsewhere than the " << (back ? "previous" : "next") << " cell where an editor opens";
        EXPECT_TRUE(Grid().IsItemEditing(focus.row, focus.col)) << "no editor opened";
        qx::testkit::TypeText(u"5");
        // A text editor (not a list's) shows the digit.
        if (HWND edit = qx::testkit::FindByClass(u"Edit", Grid().m_hWnd);
            edit && ::GetParent(edit) == Grid().m_hWnd) {
            EXPECT_EQ(qx::testkit::Text(edit).substr(0, 1), u"5") << "the next digit was lost";
        }
        AnswerBoxes();
        qx::testkit::PressKey(VK_ESCAPE);
        qx::testkit::Pump();
        Settle();
        return true;
    }
};

TEST_P(TabWalk, TabAndShiftTabInAnEditorGoOnToTheCellWhereTheNextEditorOpens) {
    qx::testkit::SetUnansweredTimeout(200);
    const TabWalkShare& share = GetParam();
    const std::vector<HcfgRawBlock> blocks = Blocks(share.part);
    WriteEveryBlock(blocks);
    size_t pages = 0, cells = 0, passed = 0, changed = 0;
    for (const HcfgRawBlock& block : blocks) {
        SCOPED_TRACE(block.cls);
        if (!OpenBlockPage(block)) continue;
        ++pages;
        for (int row = Grid().GetFixedRowCount(); row < Rows(); ++row)
            for (int col = Grid().GetFixedColumnCount(); col < Grid().GetColumnCount(); ++col) {
                if (row % share.shares != share.share) break;
                if (!Grid().CanEditCell(row, col)) {
                    passed += Grid().GetItemText(row, col).GetLength() > 0;
                    continue;
                }
                ++cells;
                SCOPED_TRACE(Narrow(Label(row)) + " column " + std::to_string(col));
                for (const bool back : {false, true})
                    if (!ExpectTabFrom(CCellID(row, col), back, share.afterEnter)) ++changed;
            }
    }
    EXPECT_GT(pages, 0u);
    std::printf("%zu pages, %zu cells with an editor, %zu cells without, %zu steps refilled the page\n",
                pages, cells, passed, changed);
}

INSTANTIATE_TEST_SUITE_P(Fills, TabWalk, ::testing::ValuesIn(TabWalkShares()), TabWalkShareName);
INSTANTIATE_TEST_SUITE_P(Fills, NumberCellsWalk, ::testing::ValuesIn(GroupParts()), PartName);
INSTANTIATE_TEST_SUITE_P(Fills, WideGridsWalk, ::testing::Values(WalkPart{1, nullptr}, WalkPart{0x0F, nullptr}),
                         PartName);

TEST(NumberCellsWalkGroups, EveryPageClassLiesInExactlyOneGroup) {
    for (const auto& [cls, family] : HcfgPageFamilies()) {
        const auto groups = std::count_if(std::begin(kGroups), std::end(kGroups),
                                          [&](const WalkGroup& group) { return InGroup(group, cls); });
        EXPECT_EQ(groups, 1) << cls << " of " << family;
    }
}

// The rows named in the reports, on the pages that show them: what a typed
// text stores and what the cell shows then (the stored value, in the row's
// format); a refusal names the range in the row's own unit and keeps every
// byte.
namespace {

struct NamedCase {
    const char* cls;
    const char16_t* label;
    hcfg_page_bytes::Patches stored; // block offsets
    std::u16string typed;
    std::u16string shown;
    bool refused;
    hcfg_page_bytes::Patches patches; // of a text taken
    const char16_t* box = nullptr;    // a part of the refusal's box
};

HcfgFamilyBlockType TypeOf(const char* cls) {
    for (const HcfgFamilyBlockType& type : HcfgFamilyBlockTypes())
        if (type.cls == cls) return type;
    ADD_FAILURE() << "no block type of " << cls;
    return {};
}

} // namespace

// The rows named in the reports: a value typed, Shift+Tab, and the next
// value typed lands in the row before, both kept.
TEST_F(NumberCells, ShiftTabCarriesTheNextValueIntoTheRowBefore) {
    CHcfgNodeDialog::SetLeaveWindow(tree.m_hWnd);
    const HcfgFamilyBlockType type = TypeOf("CVLVLAN02");
    ShowSubBlock(type.wContainer, type.wId, Bytes(40, 1));
    ASSERT_EQ(PageClass(), "CVLVLAN02");
    int row = 1;
    while (row < Rows() && Label(row) != u"L2 - VLAN1 priority:")
        ++row;
    ASSERT_LT(row, Rows()) << "no row";
    const CCellID before = NextEditorCell(CCellID(row, 1), true);
    ASSERT_TRUE(before.IsValid());
    UserAt(row, 1);
    qx::testkit::TypeText(u"5");
    qx::testkit::PressKey(VK_TAB, qx::testkit::kShift);
    qx::testkit::TypeText(u"7");
    qx::testkit::PressKey(VK_RETURN);
    qx::testkit::Pump();
    EXPECT_EQ(::GetFocus(), Grid().m_hWnd);
    EXPECT_EQ(Value(row).substr(0, 1), u"5");
    EXPECT_EQ(Text(before.row, before.col).substr(0, 1), u"7") << Narrow(Label(before.row));
    CHcfgNodeDialog::SetLeaveWindow(nullptr);
}

TEST_F(NumberCells, NamedRowsStoreWhatTheyShow) {
    using hcfg_page_bytes::Le16;
    using hcfg_page_bytes::Le32;
    const hcfg_page_bytes::Patches none;
    const NamedCase cases[] = {
        // Continuity error in tenths of a percent (u16 at 156).
        {"CAdslIpTvProfile2", u"Threshold Continuity error:", {{156, Le16(1000)}}, u"7abc", u"100.0 %", true, none,
         u"Enter a number from 0.0 % to 6553.5 %\nThe value stays: 100.0 %"},
        {"CAdslIpTvProfile2", u"Threshold Continuity error:", {{156, Le16(1000)}}, u"0x10", u"100.0 %", true, none},
        {"CAdslIpTvProfile2", u"Threshold Continuity error:", {{156, Le16(1000)}}, u"", u"100.0 %", true, none},
        {"CAdslIpTvProfile2", u"Threshold Continuity error:", {{156, Le16(1000)}}, u"12,5", u"12.5 %", false,
         {{156, Le16(125)}}},
        {"CAdslIpTvProfile2", u"Threshold Continuity error:", {{156, Le16(1000)}}, u"5", u"5.0 %", false,
         {{156, Le16(50)}}},
        // RTP loss average in hundredths (u32 at 11).
        {"CAdslIpTvBasic3", u"Threshold - RTP loss rate avg.:", {{7, {0xFF}}, {11, Le32(500)}}, u"7abc", u"5.00%", true, none,
         u"Enter a number from 0.00% to 42949672.95%"},
        {"CAdslIpTvBasic3", u"Threshold - RTP loss rate avg.:", {{7, {0xFF}}, {11, Le32(500)}}, u"2.5", u"2.50%", false,
         {{11, Le32(250)}}},
        // SHDSL data rate in steps of 64 kbit/s (byte at 7), rounded down.
        {"CShdslDatarate", u"Data rate:", {{7, {3}}}, u"300", u"256 kBit/s", false, {{7, {4}}}},
        {"CShdslDatarate", u"Data rate:", {{7, {3}}}, u"255", u"192 kBit/s", false, none},
        // QoS bytes read from the two characters behind the last "x".
        {"CIPTVQoS", u"ToS:", {{8, {0x10}}}, u"255", u"0x25", false, {{8, {0x25}}}},
        {"CIPTVQoS", u"DSCP:", {{9, {0x10}}}, u"255", u"0x25", false, {{9, {0x25}}}},
        {"CVoIPQoS", u"RTP TOS:", {{9, {0x10}}}, u"255", u"0x25", false, {{9, {0x25}}}},
        {"CVoIPQoS", u"RTP DSCP:", {{10, {0x10}}}, u"255", u"0x25", false, {{10, {0x25}}}},
        // ATM BERT threshold: the exponent from the last two characters.
        {"CAdslAtmBert", u"Threshold:", {{11, {7}}}, u"255", u"1E-55", false, {{11, {55}}}},
        // Rated values: whole kbit/s; an emptied cell is no value.
        {"CAdslRatedVal", u"Line rate:", {{18, Le16(1000)}}, u"12.5", u"1000 kbit/s", true, none,
         u"Enter a whole number from 0 to 65534 kbit/s"},
        {"CAdslRatedVal", u"Line rate:", {{18, Le16(1000)}}, u"", u"1000 kbit/s", true, none},
        {"CAdslRatedVal", u"Line rate:", {{18, Le16(1000)}}, u"12", u"12 kbit/s", false, {{18, Le16(12)}}},
        // Whole percent (u16 in hundredths at 16), limited to 1 to 100: a
        // decimal sign or a thousands separator makes no whole number.
        {"CRfcFrameLoss02", u"Step width relative:", {{16, Le16(4100)}}, u"12.5", u"41 %", true, none,
         u"Enter a whole number from 1 to 100 %"},
        {"CRfcFrameLoss02", u"Step width relative:", {{16, Le16(4100)}}, u"1,000", u"41 %", true, none},
        {"CRfcFrameLoss03", u"Step width relative:", {{16, Le16(4100)}}, u"12,5", u"41 %", true, none},
        {"CRfcFrameLoss03", u"Step width relative:", {{16, Le16(4100)}}, u"50", u"50 %", false,
         {{16, Le16(5000)}}},
        {"CRfcFrameLoss02", u"Step width relative:", {{16, Le16(4100)}}, u"150", u"100 %", false,
         {{16, Le16(10000)}}},
        // Loop resistance: twice the one wire's tenths (u16 at 7, input type
        // at 9), shown in whole Ohm/km and limited to 40 to 400.
        {"CCopperWireType05", u"1. Loop resistance:", {{7, Le16(2000)}, {9, {1}}}, u"12.5", u"400 Ohm/km", true,
         none, u"Enter a whole number from 40 to 400 Ohm/km"},
        {"CCopperWireType05", u"1. Loop resistance:", {{7, Le16(2000)}, {9, {1}}}, u"1,000", u"400 Ohm/km", true,
         none},
        {"CCopperWireType05", u"1. Loop resistance:", {{7, Le16(2000)}, {9, {1}}}, u"12,5", u"400 Ohm/km", true,
         none},
        {"CCopperWireType05", u"1. Loop resistance:", {{7, Le16(2000)}, {9, {1}}}, u"45", u"45 Ohm/km", false,
         {{7, Le16(225)}}},
        {"CCopperWireType05", u"1. Loop resistance:", {{7, Le16(2000)}, {9, {1}}}, u"30", u"40 Ohm/km", false,
         {{7, Le16(200)}}},
        // IP protocol: a hexadecimal byte from the first four characters.
        {"CAdslTrafficGen04", u"L3 - IPv4 - IP protocol:", {}, u"255", u"0x55", false, {{22, {0x55}}}},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + Narrow(c.typed));
        const HcfgFamilyBlockType type = TypeOf(c.cls);
        Bytes block = hcfg_page_bytes::Patched(Bytes(424, 1), c.stored);
        const size_t head = type.wContainer ? 7 : 4;
        const Bytes payload(block.begin() + head, block.end());
        if (type.wContainer)
            ShowSubBlock(type.wContainer, type.wId, payload);
        else
            ShowMainBlock(type.wId, payload);
        ASSERT_EQ(PageClass(), c.cls);
        int row = 1;
        while (row < Rows() && Label(row) != c.label)
            ++row;
        ASSERT_LT(row, Rows()) << "no row";
        const Bytes before = PageBlock();
        qx::testkit::MessageBoxSeen box;
        AnswerBox(IDOK, &box);
        Type(row, c.typed);
        qx::testkit::Reset();
        EXPECT_EQ(Value(row), c.shown);
        EXPECT_EQ(box.seen, c.refused) << Narrow(box.text);
        if (c.box) {
            EXPECT_NE(box.text.find(c.box), std::u16string::npos) << Narrow(box.text);
        }
        EXPECT_EQ(PageBlock(), hcfg_page_bytes::Patched(before, c.patches));
        page->Transfer(FALSE);
        EXPECT_EQ(Value(row), c.shown);
        Discard();
    }
}

} // namespace numbercells_test

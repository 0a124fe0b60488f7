// The access, interface and ISDN pages in the editor's tree, headless, on
// configuration files on disk: every block type of these classes opens its
// page, the page shows the block's bytes, refuses typing, and leaving it,
// Apply and Save keep the file byte for byte.
#include "accessgridpage.h"
#include "accessviewpage.h"
#include "hcfgtreectrl.h"

#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace accesspages_test {

namespace tk = qx::testkit;
namespace fs = std::filesystem;
namespace {

using Bytes = std::vector<BYTE>;

// The names are compared with the table's class names and with demangled type names, so they must
// be spelled exactly as the classes are. The set serves both as the filter for table rows and as
// the list the first test expects.
const std::set<std::string> kFamily = {
    "CBertChanSel",      "CBertHRX",        "CBertPattern",    "CBertPatternS2m",
    "CBertPatternShdsl", "CBertPatternX21", "CBertThres",      "CBertTime",
    "CBertTime2",        "CBriAlertMode",   "CBriAoc",         "CBriCallAccept",
    "CBriCallParam",     "CBriCugIndex",    "CBriKeyInfoKind", "CBriKeypad",
    "CBriL1ClockMode",   "CBriL1Mode",      "CBriMsnNo",       "CBriMsnNo2",
    "CBriPrefix",        "CBriProto",       "CBriResistor",    "CBriSubAddresses",
    "CBriUserServ",      "CBriUuInfo",      "CBriUuInfo2",     "CHcfgNodeInterfacesDialog",
    "CInterface",        "CPotsAocMode",    "CPotsClipMode",   "CPotsDialMode",
    "CPotsDtmfParam",    "CPotsFlashTime",  "CPriABit",        "CPriCrc4Mode",
    "CPriHaulMode",      "CPriMonitor",     "CPriResistor",    "CPriSa5Bit",
    "CPriSa6Bit",        "CUProto",         "CX31Config",      "CX31Config02",
    "CX31Config03",      "CX31ConfigShort", "CX31Facility",    "CX31UserDataAsc",
    "CX31UserDataHex",
};

std::string Demangled(const std::type_info& type) {
    // __cxa_demangle returns memory from malloc, so the pointer is released with free and not with
    // delete. On failure the status is not 0 and the mangled name is returned instead.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : type.name();
}

// The main-table ids of the family, with the class each names.
std::vector<std::pair<WORD, std::string>> FamilyIds() {
    std::vector<std::pair<WORD, std::string>> out;
    const RUBRIC_TABLE& main = RubricTables[0];
    // The table's first and last rows are left out. A class registered under several ids appears
    // once for each of them.
    for (int r = 1; r < main.nRows - 1; ++r)
        if (kFamily.count(main.ppszPageClass[r]))
            out.emplace_back(WORD(main.pRows[r].dwRubricId), main.ppszPageClass[r]);
    return out;
}

bool IsAccessesId(WORD id) {
    return id == 0x102 || id == 0x10b || id == 0x150;
}

Bytes DeviceInfo() {
    Bytes b(76, 0);
    b[0] = 1;
    b[12] = 3;
    b[14] = 20;
    b[33] = 39;
    return b;
}

Bytes Block(WORD id, size_t length, int seed) {
    Bytes b(length, 0);
    // Length and id are stored low byte first: 1300 is 0x514 and becomes 0x14, 0x05. The four head
    // bytes are written without a check, so length must be at least 4.
    b[0] = BYTE(length);
    b[1] = BYTE(length >> 8);
    b[2] = BYTE(id);
    b[3] = BYTE(id >> 8);
    for (size_t i = 4; i < length; ++i)
        b[i] = BYTE(seed * 13 + i * 7 + 0x41);
    return b;
}

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows a grid page shows for a block: offset label and "%.2X " bytes.
std::vector<std::pair<std::string, std::string>> ExpectedRows(const BYTE* block, int length) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Worked out apart from the page's own code, so that the two can disagree. A 13-byte block
    // gives the row "0x0004" with eight bytes and the row "0x000C" with one.
    for (int offset = 4; offset < length; offset += 8) {
        char label[16];
        snprintf(label, sizeof label, "0x%.4X", offset);
        std::string value;
        for (int i = offset; i < length && i < offset + 8; ++i) {
            // Two digits, the blank and the terminating zero. The blank behind the last byte stays
            // in the value, as the grid shows it.
            char hex[4];
            snprintf(hex, sizeof hex, "%.2X ", block[i]);
            value += hex;
        }
        rows.emplace_back(label, value);
    }
    return rows;
}

std::string Narrow(const CString& s) {
    std::string out;
    // Cuts each character to one byte, which is enough for the plain ASCII labels, digits and
    // captions compared here.
    for (int i = 0; i < s.GetLength(); ++i)
        out += char(s[i]);
    return out;
}

struct AccessPagesFixture : ::testing::Test {
    CWnd frame, pane;
    CHcfgTreeCtrl tree;
    fs::path dir;

    void SetUp() override {
        tk::Reset();
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("access-pages-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                                   600, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), &frame, 1000));
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 300, 0, 600, 600,
                                  frame.m_hWnd, nullptr));
        // The tree opens its pages in this pane, so it has to be set before an item's page is
        // shown.
        tree.m_pPane = &pane;
        tree.m_nTreeOption = 1; // the files only
        tree.m_strConfigDir = CString(dir.u16string().c_str()) + u"/";
    }
    void TearDown() override {
        tree.DestroyWindow();
        pane.DestroyWindow();
        frame.DestroyWindow();
        // The messages left by the closing windows are handled first, so that problems they cause
        // are still counted by the check that follows.
        tk::Pump();
        EXPECT_TRUE(tk::TakeProblems().empty());
        // With an error code remove_all reports a failure there instead of throwing out of the
        // clean-up.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SaveFile(const std::string& name, const std::vector<Bytes>& blocks) {
        CHxcfgConfigWrap file;
        const Bytes info = DeviceInfo();
        ASSERT_TRUE(file.SetData(info.data(), int(info.size())));
        // AddRecords takes the records as one run of bytes with their count; each record's own
        // length tells where the next one starts.
        Bytes all;
        for (const Bytes& b : blocks)
            all.insert(all.end(), b.begin(), b.end());
        ASSERT_TRUE(file.AddRecords(all.data(), int(blocks.size())));
        ASSERT_TRUE(file.Save((dir / name).u16string().c_str()));
    }
    // Every item below (and with) hItem, depth first.
    void Items(HTREEITEM hItem, std::vector<HTREEITEM>& out) {
        // The loop goes along the siblings and the recursion goes down to the children, so a
        // parent comes before its children. A null item ends both.
        for (; hItem; hItem = tree.GetNextSiblingItem(hItem)) {
            out.push_back(hItem);
            Items(tree.GetChildItem(hItem), out);
        }
    }
    std::vector<HTREEITEM> AllItems() {
        std::vector<HTREEITEM> out;
        Items(tree.GetRootItem(), out);
        return out;
    }

    // Opens the item's page and checks it against its block: class, shown
    // bytes, typing refused; then leaves it. The class name, or "" for an
    // item of another family.
    std::string CheckPage(HTREEITEM item) {
        // The cast gives null for tree items that are not blocks, such as the files themselves.
        auto* node = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(item));
        // Blocks from a container's table are skipped, because FamilyIds counts just the rows of
        // the main table.
        if (!node || !node->m_pBlock || node->m_Table.wContainerId != 0) return "";
        const std::string cls = node->m_Table.ppszPageClass[node->m_nRow];
        if (!kFamily.count(cls)) return "";
        SCOPED_TRACE(cls);
        const BYTE* block = reinterpret_cast<const BYTE*>(node->m_pBlock);
        // A copy made before the page opens. The pointer is read again after the page has closed,
        // to see whether the block was changed.
        const Bytes before(block, block + node->m_pBlock->wLength);
        tree.ShowItemPage(item);
        tk::Pump();
        CHcfgNodeDialog* page = tree.m_pCurPage;
        if (!page) {
            ADD_FAILURE() << "no page";
            // The class is returned even though its page is missing, so the failure is reported
            // here and does not also upset the count of opened pages.
            return cls;
        }
        // Compares the page's exact class. The casts below accept a whole branch of classes and
        // would not notice a wrong sibling.
        EXPECT_EQ(Demangled(typeid(*page)), cls);
        if (auto* grid = dynamic_cast<CAccessGridPage*>(page)) {
            CheckGrid(*grid, before);
        } else if (auto* view = dynamic_cast<CAccessViewPage*>(page)) {
            CheckView(*view, before);
        } else {
            ADD_FAILURE() << "a page of neither kind";
        }
        // The page is closed before the bytes are compared, so a change written while leaving it
        // would be found too.
        tree.CloseItemPage();
        EXPECT_EQ(Bytes(block, block + before.size()), before);
        return cls;
    }
    void CheckGrid(CAccessGridPage& page, const Bytes& block) {
        const auto expected = ExpectedRows(block.data(), int(block.size()));
        // Row 0 is the heading, hence the one more. A wrong count stops the check before cells
        // that do not exist are read.
        ASSERT_EQ(page.m_Grid.GetRowCount(), int(expected.size()) + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(Narrow(page.m_Grid.GetItemText(int(i) + 1, 0)), expected[i].first);
            EXPECT_EQ(Narrow(page.m_Grid.GetItemText(int(i) + 1, 1)), expected[i].second);
        }
        // A block with nothing behind its head has no cell to type into.
        if (expected.empty()) return;
        page.m_Grid.SetFocus();
        page.m_Grid.SetFocusCell(1, 1);
        // A character typed into an editable cell would open an edit. The cell must not be editing
        // afterwards, and its text must be the same once editing has been ended.
        page.m_Grid.SendMessage(WM_CHAR, 'A', 0);
        EXPECT_FALSE(page.m_Grid.IsItemEditing(1, 1));
        page.m_Grid.EndEditing();
        EXPECT_EQ(Narrow(page.m_Grid.GetItemText(1, 1)), expected[0].second);
    }
    void CheckView(CAccessViewPage& page, const Bytes& block) {
        const Bytes shown = Shown(page);
        // The view starts with the instance byte, behind the four head bytes. The minimum keeps
        // the iterator inside a block shorter than that.
        EXPECT_EQ(shown, Bytes(block.begin() + std::min<size_t>(4, block.size()), block.end()));
        char caption[64];
        // The id has at least two digits, so 3 reads "0x03" and 0x102 reads "0x102". The length
        // includes the head, unlike the number of bytes in the view.
        snprintf(caption, sizeof caption, "Block 0x%.2X, total length %zu bytes",
                 unsigned(block[2] | block[3] << 8), block.size());
        EXPECT_EQ(Narrow(page.m_strCaption), caption);
        page.m_HexView.SetFocus();
        // Hexadecimal digits are what an editable view would take as new byte values.
        for (char c : std::string("FF00"))
            page.m_HexView.SendMessage(WM_CHAR, WPARAM(c), 0);
        EXPECT_EQ(Shown(page), shown);
    }
    static Bytes Shown(CAccessViewPage& page) {
        Bytes shown(page.m_HexView.GetDataSize());
        // Cut to the number of bytes the view really handed over, so a short answer shows up as a
        // difference.
        shown.resize(page.m_HexView.GetData(shown.data(), UINT(shown.size())));
        return shown;
    }
    // Every root: Apply (confirmed) and Save.
    void ApplyAndSaveAll() {
        std::vector<HTREEITEM> roots;
        for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
            roots.push_back(r);
        for (HTREEITEM r : roots) {
            // The answer is prepared before the command runs, because OnApply asks for
            // confirmation and would otherwise find no reply waiting.
            tk::AnswerMessageBox(IDOK);
            tree.m_hCmdItem = r;
            tree.OnApply();
        }
        for (size_t i = 0; i < roots.size(); ++i) {
            // The handles gathered above are no longer valid after a save, so the i-th root is
            // looked up again from the start each time.
            HTREEITEM r = tree.GetRootItem();
            for (size_t k = 0; k < i && r; ++k)
                r = tree.GetNextSiblingItem(r);
            tree.m_hCmdItem = r;
            tree.OnSave(); // rescans: the roots are made again
        }
    }
};

} // namespace

TEST(AccessPageRows, EveryClassOfTheFamilyHasItsRows) {
    std::set<std::string> named;
    for (const auto& [id, cls] : FamilyIds())
        named.insert(cls);
    // FamilyIds returns just classes from kFamily, so a difference here means a class that has no
    // row in the main table.
    EXPECT_EQ(named, kFamily);
}

// Every id the family's classes are registered under, in files on disk;
// the accesses blocks in files of their own (the tree makes one accesses
// node per configuration).
TEST_F(AccessPagesFixture, EveryBlockOpensItsPageAndTheFilesStayByteIdentical) {
    std::vector<Bytes> shared;
    std::vector<std::string> files;
    int seed = 0;
    for (const auto& [id, cls] : FamilyIds()) {
        // The lengths go from 12 to 42 in steps of 3 and then start again: seed 10 gives 42, seed
        // 11 gives 12. Full and partly filled last rows both occur.
        const Bytes block = Block(id, 12 + size_t(seed % 11) * 3, seed);
        ++seed;
        if (IsAccessesId(id)) {
            char name[32];
            snprintf(name, sizeof name, "accesses_%x.hcf", id);
            SaveFile(name, {block});
            files.push_back(name);
        } else {
            shared.push_back(block);
        }
    }
    SaveFile("family.hcf", shared);
    files.push_back("family.hcf");
    // Read before the tree opens the files, as the reference for the comparison after saving.
    std::vector<Bytes> before;
    for (const std::string& f : files)
        before.push_back(FileBytes(dir / f));

    tree.Rescan();
    // A multiset, because a class with several ids must open once for each. A plain set would hide
    // a block whose page never came up.
    std::multiset<std::string> opened;
    for (HTREEITEM item : AllItems()) {
        const std::string cls = CheckPage(item);
        if (!cls.empty()) opened.insert(cls);
    }
    std::multiset<std::string> expected;
    for (const auto& [id, cls] : FamilyIds())
        expected.insert(cls);
    EXPECT_EQ(opened, expected);
    // Checked before Apply and Save, while a page that marked its file as modified would still be
    // noticed.
    EXPECT_FALSE(tree.IsAnyModified());

    ApplyAndSaveAll();
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(FileBytes(dir / files[i]), before[i]) << files[i];
}

// Short, row-boundary and long blocks on a grid page and on a page with its
// own template.
TEST_F(AccessPagesFixture, BlockLengths) {
    const struct {
        WORD id;
        const char* cls;
    } pages[] = {{0x03, "CBertHRX"}, {0x01, "CBertTime"}};
    // Behind the head these leave one byte, exactly one row of eight, one byte into a second row,
    // and 1296 bytes or 162 full rows. 1300 also needs the high byte of the length.
    const size_t lengths[] = {5, 12, 13, 1300};
    std::vector<Bytes> blocks;
    int seed = 1;
    for (const auto& p : pages)
        for (size_t length : lengths)
            blocks.push_back(Block(p.id, length, seed++));
    SaveFile("lengths.hcf", blocks);
    const Bytes before = FileBytes(dir / "lengths.hcf");
    tree.Rescan();
    int opened = 0;
    for (HTREEITEM item : AllItems())
        if (!CheckPage(item).empty()) ++opened;
    // Two classes with four lengths each make eight pages; a block the tree left out would lower
    // the count without failing elsewhere.
    EXPECT_EQ(opened, int(blocks.size()));
    ApplyAndSaveAll();
    EXPECT_EQ(FileBytes(dir / "lengths.hcf"), before);
}

} // namespace accesspages_test

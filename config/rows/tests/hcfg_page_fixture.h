// The test fixture of the configuration page families: real files, the
// real tree and the real in-place editors, headless.
//
//   struct VlPages : HcfgPageFixture {};
//   TEST_F(VlPages, AddressIsTyped) {
//       HcfgConfigBuilder b;
//       b.SubBlock(0xf9, 0, 0x06, std::vector<BYTE>(13, 0));  // virtual line, IP
//       WriteFile(b);                          // profile.hcf in the test's folder
//       ASSERT_TRUE(OpenPage(0xf9, 0x06));     // tree built, the block's page shown
//       EXPECT_EQ(Value(1), u"Static IP");
//       Choose(1, u"DHCP client");             // an entry picked in the drop-down list
//       Type(2, u"10.0.0.1");                  // typed into the cell's editor, Enter
//       Save();                                // the tree's Save of the file's root
//       EXPECT_EQ(SavedBlock(0xf9, 0x06)[7], 1);
//   }
//
// Each test has its own folder for files and its own registry (Setting()
// writes an editor setting). Message boxes are answered with AnswerBox
// before the step that shows them; an unanswered box fails the test.
// Blocks are found by id: the main-table id, or a container id and the sub
// id at offset 5 (with a profile index where several profiles exist).
// OpenPage builds the tree on its first call; a test that writes further
// files calls tree.Rescan() before opening their pages. Save scans the
// folder again, so no page is shown after it.
#pragma once

#include "hcfg_config_builder.h"
#include "hcfggridbasicdialog.h"
#include "hcfgeditorsettings.h"
#include "hcfgtreectrl.h"
#include "hcfgtreenode.h"
#include "rubricregistry.h"

#include "grid/GridCellCombo.h"
#include "testkit/testkit.h"
#include "win/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Little-endian fields and block patches for the tables of page tests.
namespace hcfg_page_bytes {
inline std::vector<BYTE> Le16(WORD v) {
    return {BYTE(v), BYTE(v >> 8)};
}
inline std::vector<BYTE> Le32(DWORD v) {
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}
// Fields by their block offsets.
using Patches = std::vector<std::pair<size_t, std::vector<BYTE>>>;
// The block with bytes written at offset.
inline std::vector<BYTE> Patched(std::vector<BYTE> block, size_t offset, const std::vector<BYTE>& bytes) {
    std::copy(bytes.begin(), bytes.end(), block.begin() + long(offset));
    return block;
}
// The block with every patch written, in order.
inline std::vector<BYTE> Patched(std::vector<BYTE> block, const Patches& patches) {
    for (const auto& [offset, bytes] : patches)
        block = Patched(std::move(block), offset, bytes);
    return block;
}
// The payload (from block offset 7) of a sub-block ending at end: zeros
// with the fields at their block offsets.
inline std::vector<BYTE> Layout(size_t end, const Patches& fields) {
    const std::vector<BYTE> block = Patched(std::vector<BYTE>(end, 0), fields);
    return std::vector<BYTE>(block.begin() + 7, block.end());
}
inline std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Where two blocks differ ("offset: actual/expected", the first few), for
// a failure message.
inline std::string Differences(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected) {
    std::string out = "sizes " + std::to_string(actual.size()) + "/" + std::to_string(expected.size());
    int listed = 0;
    for (size_t i = 0; i < std::max(actual.size(), expected.size()) && listed < 12; ++i) {
        const int a = i < actual.size() ? actual[i] : -1, e = i < expected.size() ? expected[i] : -1;
        if (a == e) continue;
        out += "; " + std::to_string(i) + ": " + std::to_string(a) + "/" + std::to_string(e);
        ++listed;
    }
    return out;
}
// The text's bytes, cut or filled up to n.
inline std::vector<BYTE> Padded(const std::string& text, size_t n, BYTE fill = 0) {
    std::vector<BYTE> out(text.begin(), text.end());
    out.resize(n, fill);
    return out;
}
} // namespace hcfg_page_bytes

// The labels and values of a grid's rows.
using HcfgLines = std::vector<std::pair<std::u16string, std::u16string>>;

// A block of the every-page test: a sub id of the test's container, or a
// main-table id whose payload holds the fields from +4 on (the profile
// byte first); the page class it opens and the rows it shows (none: not
// checked).
struct HcfgPageCase {
    WORD id;
    const char* cls;
    std::vector<BYTE> payload;
    HcfgLines shown;
};

// A block of the untouched-pages check: a sub-block of container (or a
// main-table block when 0) and its payload (from offset 7; of a main-table
// block the fields from +4, the profile byte first); the class of its page.
struct HcfgRawBlock {
    WORD container;
    WORD id;
    std::string cls;
    std::vector<BYTE> payload;
};

// A case of an edit table: what a user does on the shown page (a sub id's
// or a main-table block's) and the block's bytes that change.
template <class Fixture> struct HcfgEditCase {
    const char* name;
    WORD id;
    std::function<void(Fixture&)> act;
    hcfg_page_bytes::Patches patches;
};

// Writes an editor setting (a string value of the editor's key).
inline void HcfgWriteEditorSetting(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kHcfgEditorSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  DWORD((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

struct HcfgPageFixture : ::testing::Test {
    using Bytes = std::vector<BYTE>;

    CWnd frame, pane;
    CHcfgTreeCtrl tree;
    std::filesystem::path dir;  // the test's files
    std::filesystem::path file; // the file WriteFile wrote last
    std::string registryDir;    // the test's registry
    HTREEITEM item = nullptr;   // the item whose page OpenPage showed
    CHcfgGridBasicDialog* page = nullptr;

    void SetUp() override {
        qx::testkit::Reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / "hcfgpages-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        registryDir = (dir / "registry").string();
        setenv("QX_REGISTRY_DIR", registryDir.c_str(), 1);
        qx::ResetRegistryStoreForTests();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                                   600, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), &frame, 1000));
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 300, 0, 600, 600,
                                  frame.m_hWnd, nullptr));
        tree.m_pPane = &pane;
        tree.m_nTreeOption = 1; // the files only
        tree.m_strConfigDir = CString(dir.u16string().c_str()) + u"/";
        // The editor's loop gives every message to the windows' PreTranslateMessage.
        qx::testkit::SetPreTranslate(
            [this](MSG& m) { return CWnd::WalkPreTranslateTree(frame.m_hWnd, &m) != FALSE; });
    }
    void TearDown() override {
        qx::testkit::SetPreTranslate(nullptr);
        tree.DestroyWindow();
        pane.DestroyWindow();
        frame.DestroyWindow();
        qx::testkit::Pump();
        EXPECT_TRUE(qx::testkit::TakeProblems().empty());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        qx::ResetRegistryStoreForTests();
    }

    // ---- files and settings --------------------------------------------------------------

    void WriteFile(const HcfgConfigBuilder& b, const std::string& name = "profile.hcf") {
        file = dir / name;
        ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    }
    Bytes FileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The bytes of a block of the file on disk, as it is now; empty when
    // the file has no such block.
    Bytes SavedBlock(WORD id, int subId = -1, int profile = -1) const {
        CHxcfgConfigWrap config;
        if (!config.LoadFile(static_cast<LPCWSTR>(CString(file.u16string().c_str())))) return {};
        const BYTE* record = nullptr;
        for (int i = 0, n = config.GetRecordCount(); i < n; ++i) {
            record = config.NextRecord(record);
            if (!record) break;
            const int length = record[0] | record[1] << 8;
            if (Matches(record, length, id, subId, profile)) return Bytes(record, record + length);
        }
        return {};
    }
    void Setting(const char16_t* name, const std::u16string& value) { HcfgWriteEditorSetting(name, value); }

    // One file holding every case's block: sub-blocks (profile 0) of
    // container, or main-table blocks when container is 0. Each page is
    // opened and its class and rows checked, with what check adds; then
    // beforeSave runs, the untouched tree is saved and the file must keep
    // every byte. Returns how many classes were opened.
    size_t ExpectEveryPageSavesUnchanged(WORD container, const std::vector<HcfgPageCase>& cases,
                                         const std::function<void(const HcfgPageCase&)>& check = {},
                                         const std::function<void()>& beforeSave = {}) {
        HcfgConfigBuilder b;
        for (const HcfgPageCase& c : cases)
            if (container)
                b.SubBlock(container, 0, c.id, c.payload);
            else
                AddMainBlock(b, c.id, c.payload);
        WriteFile(b);
        if (tree.GetRootItem()) tree.Rescan();
        const Bytes before = FileBytes();
        std::set<std::string> classes;
        for (const HcfgPageCase& c : cases) {
            SCOPED_TRACE(c.cls);
            if (container ? !OpenPage(container, c.id) : !OpenPage(c.id)) {
                ADD_FAILURE() << "no page";
                continue;
            }
            EXPECT_EQ(PageClass(), c.cls);
            if (!c.shown.empty()) {
                EXPECT_EQ(Shown(), c.shown);
            }
            if (check) check(c);
            classes.insert(c.cls);
        }
        if (beforeSave) beforeSave();
        EXPECT_FALSE(tree.IsAnyModified());
        Save();
        EXPECT_EQ(FileBytes(), before);
        return classes.size();
    }
    // One file holding every block (main blocks and sub-blocks), the tree
    // showing it.
    void WriteEveryBlock(const std::vector<HcfgRawBlock>& blocks) {
        HcfgConfigBuilder b;
        for (const HcfgRawBlock& block : blocks)
            if (block.container)
                b.SubBlock(block.container, 0, block.id, block.payload);
            else
                AddMainBlock(b, block.id, block.payload);
        WriteFile(b);
        tree.Rescan();
    }
    bool OpenBlockPage(const HcfgRawBlock& block) {
        return block.container ? OpenPage(block.container, block.id) : OpenPage(block.id);
    }
    // One file holding every block, whatever the blocks hold. Each block's
    // page (grid or not) is shown and applied without an edit: after each
    // Apply the file must keep every byte, and after Save too. Returns how
    // many pages were applied.
    // Only the pages of blocks[first, end) are walked; the file holds every
    // block, so each page meets the same neighbours whichever share walks it.
    size_t ExpectEveryPageAppliesUnchanged(const std::vector<HcfgRawBlock>& blocks, size_t first = 0,
                                           size_t end = SIZE_MAX) {
        WriteEveryBlock(blocks);
        const Bytes before = FileBytes();
        size_t applied = 0;
        end = std::min(end, blocks.size());
        for (size_t i = first; i < end; ++i) {
            const HcfgRawBlock& block = blocks[i];
            SCOPED_TRACE(block.cls);
            OpenBlockPage(block);
            if (!item || !tree.m_pCurPage) {
                ADD_FAILURE() << "no page";
                continue;
            }
            EXPECT_EQ(ClassName(*tree.m_pCurPage), block.cls);
            const Bytes shown = PageBlock();
            Apply();
            ++applied;
            if (const Bytes after = FileBytes(); after != before) {
                const Bytes now = PageBlock();
                size_t at = 0;
                while (at < shown.size() && at < now.size() && shown[at] == now[at])
                    ++at;
                ADD_FAILURE() << "the page's Apply changed the file; its block first at offset " << at << ": "
                              << (at < shown.size() ? int(shown[at]) : -1) << " became "
                              << (at < now.size() ? int(now[at]) : -1);
                WriteEveryBlock(blocks); // the next page starts from the file as it was
            }
        }
        if (first < end) {
            OpenBlockPage(blocks[first]);
            Save();
            EXPECT_EQ(FileBytes(), before);
        }
        return applied;
    }
    // Runs act on the shown page, checks the rows shown after it (when
    // given), saves, and expects the saved block to be the page's block as
    // it stood before act with the patches written.
    void ExpectEditSaved(const std::function<void()>& act, const HcfgLines& shown,
                         const hcfg_page_bytes::Patches& patches, WORD id, int subId = -1) {
        const Bytes expected = hcfg_page_bytes::Patched(PageBlock(), patches);
        act();
        if (!shown.empty()) {
            EXPECT_EQ(Shown(), shown);
        }
        Save();
        const Bytes saved = SavedBlock(id, subId);
        EXPECT_EQ(saved, expected) << hcfg_page_bytes::Differences(saved, expected);
    }

    // ---- the tree and the page -----------------------------------------------------------

    // Builds the tree from the folder (once) and shows the page of the first
    // block that matches; the grid page, or null.
    CHcfgGridBasicDialog* OpenPage(WORD id, int subId = -1, int profile = -1) {
        if (!tree.GetRootItem()) tree.Rescan();
        item = FindItem(tree.GetRootItem(), id, subId, profile);
        if (!item) return page = nullptr;
        tree.ShowItemPage(item);
        qx::testkit::Pump();
        return page = dynamic_cast<CHcfgGridBasicDialog*>(tree.m_pCurPage);
    }
    // A file of its own holding one sub-block (profile 0) and whatever more
    // adds; the tree built anew and the sub-block's page shown.
    void ShowSubBlock(WORD container, WORD subId, const Bytes& payload,
                      const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        b.SubBlock(container, 0, subId, payload);
        if (more) more(b);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(container, subId), nullptr);
    }
    // The same for a main-table block whose fields from +4 are given (the
    // profile byte first).
    void ShowMainBlock(WORD id, const Bytes& fields,
                       const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        WriteMainBlock(id, fields, more);
        ASSERT_NE(OpenPage(id), nullptr);
    }
    // The file of ShowMainBlock, the tree built anew, no page shown.
    void WriteMainBlock(WORD id, const Bytes& fields,
                        const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        AddMainBlock(b, id, fields);
        if (more) more(b);
        WriteFile(b);
        tree.Rescan();
    }
    static void AddMainBlock(HcfgConfigBuilder& b, WORD id, const Bytes& fields) {
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
    }
    // The tester's features as the shown page sees them, and the page
    // filled again.
    void Offer(std::initializer_list<int> features) {
        if (!page || !page->m_pFlags) return ADD_FAILURE() << "no feature flags";
        *page->m_pFlags = {};
        for (int f : features)
            (*page->m_pFlags)[f] = 1;
        page->Transfer(FALSE);
    }
    // The shown page's class name.
    std::string PageClass() const { return page ? ClassName(*page) : std::string(); }
    static std::string ClassName(const CWnd& wnd) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(typeid(wnd).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 ? name.get() : typeid(wnd).name();
    }
    CHcfgBlockNode* Node() const { return dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(item)); }
    // The shown page's block in the working copy.
    Bytes PageBlock() const {
        const CHcfgBlockNode* node = Node();
        if (!node || !node->m_pBlock) return {};
        const BYTE* b = reinterpret_cast<const BYTE*>(node->m_pBlock);
        return Bytes(b, b + node->m_pBlock->wLength);
    }
    CGridCtrl& Grid() { return page->m_Grid; }
    int Rows() { return page ? Grid().GetRowCount() : 0; }
    std::u16string Label(int row) { return Text(row, 0); }
    std::u16string Value(int row) { return Text(row, 1); }
    std::u16string Text(int row, int col) {
        if (!page || row >= Grid().GetRowCount()) return u"";
        const CString text = Grid().GetItemText(row, col);
        return std::u16string(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
    }
    // The labels and values of every row below the header.
    HcfgLines Shown() {
        HcfgLines rows;
        for (int r = 1; r < Rows(); ++r)
            rows.emplace_back(Label(r), Value(r));
        return rows;
    }

    // ---- what a user does ------------------------------------------------------------------

    // Types text into the value cell of row through its in-place editor and
    // ends the edit with the key.
    void Type(int row, std::u16string_view text, UINT key = VK_RETURN) { TypeAt(row, 1, text, key); }
    // The same in the cell of any column.
    void TypeAt(int row, int col, std::u16string_view text, UINT key = VK_RETURN) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, col);
        if (text.empty()) {
            qx::testkit::PressKey(VK_F2);
            HWND edit = qx::testkit::FindByClass(u"Edit", Grid().m_hWnd);
            if (edit) ::SetWindowTextW(edit, u"");
        } else {
            qx::testkit::TypeText(text);
        }
        qx::testkit::PressKey(key);
        qx::testkit::Pump();
    }
    // Types into row and expects the message box with the text (answered
    // OK), or none.
    // Types into a control of the shown page (a page with its own
    // template) as a user does, then presses Enter unless told not to.
    void TypeInControl(int id, std::u16string_view text, bool enter = true) {
        HWND control = tree.m_pCurPage ? ::GetDlgItem(tree.m_pCurPage->m_hWnd, id) : nullptr;
        if (!control) return ADD_FAILURE() << "no control " << id;
        ::SetFocus(control);
        ::SendMessageW(control, EM_SETSEL, 0, -1);
        if (text.empty())
            qx::testkit::PressKey(VK_DELETE);
        else
            qx::testkit::TypeText(text);
        if (enter) qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
    }
    // A text the row refuses: the box names the row and the text, and the
    // cell shows the stored value again.
    void TypeRefused(int row, std::u16string_view text) {
        qx::testkit::MessageBoxSeen seen;
        AnswerBox(IDOK, &seen);
        const std::u16string label = Label(row);
        Type(row, text);
        EXPECT_TRUE(seen.seen) << "no refusal of row " << row;
        EXPECT_EQ(seen.text.find(label + u" \"" + std::u16string(text) + u"\" is refused."), 0u)
            << std::string(seen.text.begin(), seen.text.end());
    }
    void TypeSeeingBox(int row, std::u16string_view text, const char16_t* box) {
        qx::testkit::MessageBoxSeen seen;
        if (box) AnswerBox(IDOK, &seen);
        Type(row, text);
        EXPECT_EQ(seen.seen, box != nullptr);
        if (box) {
            EXPECT_EQ(seen.text, box);
        }
    }
    // Opens the drop-down list of row, picks the entry with the text and
    // ends the edit with Enter. False when the list has no such entry.
    bool Choose(int row, std::u16string_view entry) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, 1);
        qx::testkit::PressKey(VK_F2);
        HWND list = qx::testkit::FindByClass(u"ComboBox", Grid().m_hWnd);
        if (!list) return false;
        const std::u16string text(entry);
        const LRESULT index = ::SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str()));
        if (index != CB_ERR) ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
        return index != CB_ERR;
    }
    // Picks the entry at position index of row's drop-down list (equal texts
    // told apart) and ends the edit with Enter. False without a list.
    bool ChooseAt(int row, int index) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, 1);
        qx::testkit::PressKey(VK_F2);
        HWND list = qx::testkit::FindByClass(u"ComboBox", Grid().m_hWnd);
        if (!list) return false;
        ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
        return true;
    }
    // Ends an edit without typing (the page's end-of-edit rules run on an
    // unchanged text too).
    void Touch(int row) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, 1);
        qx::testkit::PressKey(VK_F2);
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
    }
    // The entries the drop-down list of row offers.
    std::vector<std::u16string> Entries(int row) {
        std::vector<std::u16string> out;
        auto* combo = page ? dynamic_cast<CGridCellCombo*>(Grid().GetCell(row, 1)) : nullptr;
        if (!combo) return out;
        for (INT_PTR i = 0; i < combo->GetOptions().GetSize(); ++i) {
            const CString& text = combo->GetOptions()[i];
            out.emplace_back(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
        }
        return out;
    }
    // The grid drawn without a focus cell, as the bytes of a PNG file in the
    // test's folder: equal bytes, equal pixels.
    std::string RenderedGrid() {
        Grid().SetFocusCell(-1, -1);
        Grid().RedrawWindow();
        qx::testkit::Pump();
        const std::string png = (dir / "grid.png").string();
        EXPECT_TRUE(qx::testkit::RenderToPng(Grid().m_hWnd, png));
        std::ifstream in(png, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void AnswerBox(int button = IDOK, qx::testkit::MessageBoxSeen* seen = nullptr) {
        qx::testkit::AnswerMessageBox(button, seen);
    }

    // ---- the tree's commands on the shown page's root --------------------------------------

    void Apply() {
        AnswerBox(IDOK); // "save without asking?"
        tree.m_hCmdItem = item;
        tree.OnApply();
        qx::testkit::Pump();
    }
    void Discard() {
        tree.m_hCmdItem = tree.GetRootItem();
        tree.OnDiscard();
        qx::testkit::Pump();
    }
    // Saves the root to its file; the tree is scanned again, so no page is shown after it.
    void Save() {
        tree.m_hCmdItem = item;
        tree.OnSave();
        qx::testkit::Pump();
        item = nullptr;
        page = nullptr;
    }

    static bool Matches(const BYTE* record, int length, WORD id, int subId, int profile) {
        if (length < 4 || WORD(record[2] | record[3] << 8) != id) return false;
        if (subId >= 0 && (length < 7 || (record[5] | record[6] << 8) != subId)) return false;
        return profile < 0 || (length > 4 && record[4] == profile);
    }

private:
    HTREEITEM FindItem(HTREEITEM from, WORD id, int subId, int profile) {
        for (HTREEITEM h = from; h; h = tree.GetNextSiblingItem(h)) {
            if (auto* node = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(h)); node && node->m_pBlock) {
                const BYTE* b = reinterpret_cast<const BYTE*>(node->m_pBlock);
                if (Matches(b, node->m_pBlock->wLength, id, subId, profile)) return h;
            }
            if (HTREEITEM found = FindItem(tree.GetChildItem(h), id, subId, profile)) return found;
        }
        return nullptr;
    }
};

// The filter editor through EditQxFilter, on the real libraries: what the
// host gets back on OK and Cancel, the buttons, the layout and the pages of
// both tree shapes.
#include "editor_host.h"

#include <commdlg.h>

using namespace filtertest;

namespace editor_test {

constexpr int kTree = 1081, kLoad = 1051, kSave = 1052, kDefault = 1053;

std::u16string ListRow(HWND list, int row) {
    int length = int(SendMessageW(list, LB_GETTEXTLEN, WPARAM(row), 0));
    if (length < 0) return {};
    std::u16string text(size_t(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(row), LPARAM(text.data()));
    text.resize(size_t(length));
    return text;
}

std::vector<std::u16string> ListRows(HWND list) {
    std::vector<std::u16string> rows;
    for (int i = 0, n = int(SendMessageW(list, LB_GETCOUNT, 0, 0)); i < n; ++i)
        rows.push_back(ListRow(list, i));
    return rows;
}

// OK without selecting a node: the working copy, with version 2 and the
// host's protocol byte, replaces the record, and the tree state is saved in
// pre-order.
TEST_F(EditorHost, OkWithoutChangesWritesVersionProtocolAndTreeState) {
    Prepare(1);
    rec->version = 0;
    rec->layer1Active = 1;
    rec->filterActive = 1;
    auto before = std::make_unique<FILTER_SETTINGS>(*rec);
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->version, 2);
    EXPECT_EQ(+rec->protocol, 1);
    // The marks came from the record: Layer 1 and its ancestors are on.
    EXPECT_EQ(+rec->frameActive, 1u);
    EXPECT_EQ(+rec->protocolActive, 1u);
    EXPECT_EQ(+rec->dataActive, 1u);
    // Handle words carry the node's index + 1 (EF's is overwritten by DL's).
    EXPECT_EQ(+rec->filterItem, 1u);
    EXPECT_EQ(+rec->deviceItem, 2u);
    EXPECT_EQ(+rec->layer2Item, 12u);
    EXPECT_EQ(+rec->otherItem, 51u);
    // Everything else as it was.
    EXPECT_EQ(std::memcmp(rec->sources, before->sources, sizeof rec->sources), 0);
    EXPECT_EQ(std::memcmp(rec->sapiPass, before->sapiPass, sizeof rec->sapiPass), 0);

    const char16_t* expected[] = {u"Filter",         u"Device",  u"Range",         u"Date/Time",
                                  u"Frame number",   u"Data",    u"Text oriented", u"Protocol oriented",
                                  u"Frame oriented", u"Layer 1", u"Layer 2 EF",    u"Layer 2 DL",
                                  u"SAPI (ISDN)"};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(std::u16string(states_[i].text), expected[i]) << i;
    EXPECT_EQ(states_[9].checked, 1u);  // Layer 1
    EXPECT_EQ(states_[1].checked, 0u);  // Device
    EXPECT_EQ(states_[0].expanded, 1u); // parents inserted expanded
    EXPECT_EQ(std::u16string(states_[50].text), u"Other");
    EXPECT_EQ(states_[51].text[0], 0);
}

// Every node of this library's pages opens its page in both tree shapes,
// with the decoder's own texts in the lists.
TEST_F(EditorHost, EveryNodeOpensItsPageInBothShapes) {
    for (BYTE protocol : {BYTE(0), BYTE(1)}) {
        const bool v5 = protocol == 1;
        Prepare(protocol);
        std::vector<std::pair<NodePath, int>> nodes = {
            {IsdnPath({u"Device"}), 177},
            {IsdnPath({u"Range"}), 1267},
            {IsdnPath({u"Range", u"Date/Time"}), 1205},
            {IsdnPath({u"Range", u"Frame number"}), 1206},
            {IsdnPath({u"Data"}), 1268},
            {IsdnPath({u"Data", u"Text oriented"}), 1208},
            {IsdnPath({u"Data", u"Protocol oriented"}), 1209},
            {IsdnPath({u"Data", u"Protocol oriented", u"Frame oriented"}), 1264},
            {kLayer1, 1210},
            {kLayer2, 1221},
            {Layer2Child(v5 ? u"SAPI (ISDN)" : u"SAPI"), 1211},
            {Layer2Child(v5 ? u"TEI (ISDN)" : u"TEI"), 1213},
            {Layer2Child(u"Type"), 1212},
            {kLayer3, 1214},
            {BasicCall(v5), 1222},
            {BasicCall(v5, {u"PD"}), 1217},
            {BasicCall(v5, {u"CR"}), 1216},
            {BasicCall(v5, {u"Messages"}), 1266},
            {BasicCall(v5, {u"Messages", u"Q.931"}), 1230},
            {BasicCall(v5, {u"Messages", u"1TR6_N0"}), 1224},
            {BasicCall(v5, {u"Messages", u"1TR6_N1"}), 1226},
            {BasicCall(v5, {u"Messages", u"CorNet"}), 1228},
            {BasicCall(v5, {u"Info elements"}), 1265},
            // Not in tree order: two clicks in a row on one spot of the
            // scrolled tree would be a double click.
            {BasicCall(v5, {u"Info elements", u"Q.931 "}), 1231},
            {BasicCall(v5, {u"Info elements", u"1TR6_N1 "}), 1227},
            {BasicCall(v5, {u"Info elements", u"1TR6_N0 "}), 1225},
            {BasicCall(v5, {u"Info elements", u"CorNet "}), 1229},
            {IsdnPath({u"Data", u"Other"}), 1215},
        };
        if (v5) {
            nodes.emplace_back(IsdnPath({u"Data", u"Protocol oriented", u"Frame oriented", u"Layer 2 EF"}),
                               1275);
            const std::pair<const char16_t*, int> protocols[] = {
                {u"ISDN protocol", 1291}, {u"PSTN protocol", 1270},       {u"Control protocol", 1271},
                {u"BCC protocol", 1272},  {u"Protection protocol", 1273}, {u"Link protocol", 1274}};
            for (auto [title, templateId] : protocols) {
                NodePath path = kLayer3;
                path.push_back(title);
                nodes.emplace_back(path, templateId);
            }
            // Each protocol's "Address", "Messages" and "Info elements"
            // titles have one more trailing blank.
            const int messagePages[] = {1276, 1277, 1279, 1281, 1283};
            const int elementPages[] = {1285, 1278, 1280, 1282, 1284};
            const int addressPages[] = {1286, 1287, 1288, 1289, 1290};
            for (int i = 0; i < 5; ++i) {
                NodePath path = kLayer3;
                path.push_back(protocols[i + 1].first);
                path.push_back(u"Messages" + std::u16string(size_t(i + 1), u' '));
                nodes.emplace_back(path, messagePages[i]);
                path.back() = u"Info elements" + std::u16string(size_t(i + 1), u' ');
                nodes.emplace_back(path, elementPages[i]);
                path.back() = u"Address" + std::u16string(size_t(i), u' ');
                nodes.emplace_back(path, addressPages[i]);
            }
        }
        std::vector<int> opened;
        std::vector<std::u16string> sapiRows, pdRows, uRows;
        for (const auto& [path, templateId] : nodes) {
            Select(path);
            Step([&, templateId](HWND dlg) {
                HWND page = PageOf(dlg, templateId);
                if (page) opened.push_back(templateId);
                if (templateId == 1211) sapiRows = ListRows(kit::FindControl(page, 1093));
                if (templateId == 1217) pdRows = ListRows(kit::FindControl(page, 1093));
                if (templateId == 1212) uRows = ListRows(kit::FindControl(page, 1105));
            });
        }
        PressButton(IDCANCEL);
        ASSERT_EQ(Edit(), IDCANCEL);
        std::vector<int> expected;
        for (const auto& node : nodes)
            expected.push_back(node.second);
        EXPECT_EQ(opened, expected) << "protocol " << int(protocol);
        ASSERT_FALSE(sapiRows.empty());
        EXPECT_EQ(sapiRows[0], u"   0   Call control procedures"); // " %3d   %s"
        EXPECT_FALSE(pdRows.empty());
        EXPECT_FALSE(uRows.empty());
    }
}

// ---- buttons -------------------------------------------------------------------------------

// A filter file of another trace: another extent and record count, the
// layer-1 level on, slot names that start like this trace's.
void WriteOtherTraceFilter(const FILTER_SETTINGS& current, const std::string& path) {
    auto other = std::make_unique<FILTER_SETTINGS>(current);
    other->traceFirst = {{TraceWord(2020, 1, 1, 0, 0), 0}};
    other->traceLast = {{TraceWord(2020, 1, 2, 0, 0), 0}};
    other->timeFrom = other->traceFirst;
    other->recordCount = 9;
    other->layer1Active = 1;
    other->crcErrorPass = 0;
    WriteBytes(path, other.get(), sizeof *other);
}

class EditorButtons : public EditorHost {
protected:
    // Load: the file dialog is answered with a name in the folder.
    void LoadFile(const char16_t* name) {
        PressButton(kLoad);
        Step([name](HWND fileDialog) {
            SetDlgItemTextW(fileDialog, edt1, name);
            kit::Click(GetDlgItem(fileDialog, IDOK));
        });
    }
    TempFolder folder_;
    std::u16string Folder() const { return Wide(folder_.path()); }
};

// Load takes the file over but keeps this trace's extent and record count;
// Cancel afterwards leaves the host's record and tree state as they were.
TEST_F(EditorButtons, LoadKeepsTheTraceAndCancelDropsIt) {
    WriteOtherTraceFilter(*rec, folder_.File("other.flt"));
    std::vector<int> layer1Box;
    for (int cancel : {1, 0}) {
        Prepare(0);
        auto before = std::make_unique<FILTER_SETTINGS>(*rec);
        FILTER_TREE_STATE statesBefore[kFilterTreeStates];
        std::memcpy(statesBefore, states_, sizeof states_);
        Select(kLayer1);
        LoadFile(u"other.flt");
        Step([&](HWND dlg) {
            layer1Box.push_back(kit::CheckState(kit::FindControl(PageOf(dlg, 1210), 1063)));
        });
        PressButton(cancel ? IDCANCEL : IDOK);
        ASSERT_EQ(Edit(Folder().c_str()), cancel ? IDCANCEL : IDOK);
        if (cancel) {
            EXPECT_EQ(std::memcmp(rec.get(), before.get(), sizeof *rec), 0);
            EXPECT_EQ(std::memcmp(states_, statesBefore, sizeof states_), 0);
            continue;
        }
        EXPECT_EQ(+rec->layer1Active, 1u);
        EXPECT_EQ(+rec->crcErrorPass, 0u);
        EXPECT_EQ(+rec->frameActive, 1u); // marks from the loaded record
        EXPECT_EQ(+rec->recordCount, 500u);
        EXPECT_EQ(+rec->traceFirst.dw[0], +before->traceFirst.dw[0]);
        EXPECT_EQ(+rec->traceLast.dw[0], +before->traceLast.dw[0]);
        EXPECT_EQ(+rec->timeFrom.dw[0], TraceWord(2020, 1, 1, 0, 0)); // the file's window
    }
    // The page shown was loaded again from the file (CRC error box cleared).
    EXPECT_EQ(layer1Box, (std::vector<int>{BST_UNCHECKED, BST_UNCHECKED}));
}

// Save writes the working copy with the page's edits in it.
TEST_F(EditorButtons, SaveWritesThePageShown) {
    rec->layer1Active = 1;
    rec->filterActive = 1;
    Select(kLayer1);
    Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, 1210), 1062)); }); // CRC ok off
    PressButton(kSave);
    Step([](HWND fileDialog) {
        SetDlgItemTextW(fileDialog, edt1, u"saved.flt");
        kit::Click(GetDlgItem(fileDialog, IDOK));
    });
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(Folder().c_str()), IDCANCEL);
    std::vector<BYTE> saved = ReadBytes(folder_.File("saved.flt"));
    ASSERT_EQ(saved.size(), size_t(kFilterSettingsSize));
    EXPECT_EQ(DwordAt(saved.data(), 8571), 0u);
    EXPECT_EQ(DwordAt(saved.data(), 8575), 1u);
    EXPECT_EQ(saved[8], 2);         // version of the working copy
    EXPECT_EQ(+rec->crcOkPass, 1u); // the host's record is untouched
}

// A very narrow editor: the buttons start 55 pixels left of the right edge
// and end 15 pixels before it; tree and page share what is left.
TEST_F(EditorHost, NarrowLayoutKeepsTheButtonsUsable) {
    std::vector<RECT> rects;
    RECT client{};
    Select(kLayer1);
    Step([&](HWND dlg) {
        RECT window;
        GetWindowRect(dlg, &window);
        MoveWindow(dlg, window.left, window.top, 180, 300, TRUE);
        GetClientRect(dlg, &client);
        for (HWND h : {kit::FindControl(dlg, IDOK), kit::FindControl(dlg, kDefault),
                       kit::FindControl(dlg, kTree), PageOf(dlg, 1210)}) {
            RECT r;
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
            rects.push_back(r);
        }
    });
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
    ASSERT_EQ(rects.size(), 4u);
    const int w = client.right, x = w - 55;
    for (int i : {0, 1}) {
        EXPECT_EQ(rects[i].left, x);
        EXPECT_EQ(rects[i].right, w - 15);
    }
    const int split = int(0.45 * (x - 7));
    EXPECT_EQ(rects[2].left, 7);
    EXPECT_EQ(rects[2].right, split);
    EXPECT_EQ(rects[2].bottom - rects[2].top, client.bottom - 47);
    EXPECT_EQ(rects[3].left, split + 7);
    EXPECT_EQ(rects[3].right, x - 7);
}

} // namespace editor_test

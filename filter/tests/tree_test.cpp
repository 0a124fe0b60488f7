// The editor's tree through the pages' "filter active" boxes: marks
// propagate up and down and write the levels' active words; marks come
// from the record or from the host's saved tree state.
#include "editor_host.h"

#include <commctrl.h>

#include <string>

using namespace filtertest;

namespace tree_test {

// A level by the offset of its active word in the record.
using Word = size_t;

const NodePath kFrame = {u"Filter", u"Data", u"Protocol oriented", u"Frame oriented"};

TEST_F(EditorHost, ActiveBoxesPropagateThroughTheTree) {
    struct Case {
        const char* name;
        std::vector<Word> on; // active words set before the editor opens
        NodePath node;
        int templateId;
        std::vector<Word> expectOn, expectOff;
    };
    using S = FILTER_SETTINGS;
    const std::vector<Case> cases = {
        {"layer 1 on",
         {},
         kLayer1,
         1210,
         {offsetof(S, layer1Active), offsetof(S, frameActive), offsetof(S, protocolActive),
          offsetof(S, dataActive), offsetof(S, filterActive)},
         {offsetof(S, deviceActive), offsetof(S, textActive), offsetof(S, layer2Active)}},
        {"frame off, text keeps data",
         {offsetof(S, filterActive), offsetof(S, dataActive), offsetof(S, textActive),
          offsetof(S, protocolActive), offsetof(S, frameActive), offsetof(S, layer1Active),
          offsetof(S, layer2Active), offsetof(S, sapiActive), offsetof(S, layer3Active)},
         kFrame,
         1264,
         {offsetof(S, dataActive), offsetof(S, textActive), offsetof(S, filterActive)},
         {offsetof(S, frameActive), offsetof(S, layer1Active), offsetof(S, layer2Active),
          offsetof(S, sapiActive), offsetof(S, layer3Active), offsetof(S, protocolActive)}},
        {"frame off clears up to the root",
         {offsetof(S, filterActive), offsetof(S, dataActive), offsetof(S, protocolActive),
          offsetof(S, frameActive), offsetof(S, layer1Active)},
         kFrame,
         1264,
         {},
         {offsetof(S, frameActive), offsetof(S, layer1Active), offsetof(S, protocolActive),
          offsetof(S, dataActive), offsetof(S, filterActive)}},
        {"frame off, device keeps the root",
         {offsetof(S, filterActive), offsetof(S, deviceActive), offsetof(S, dataActive),
          offsetof(S, protocolActive), offsetof(S, frameActive)},
         kFrame,
         1264,
         {offsetof(S, filterActive), offsetof(S, deviceActive)},
         {offsetof(S, frameActive), offsetof(S, protocolActive), offsetof(S, dataActive)}},
    };
    for (const Case& c : cases) {
        Prepare(0);
        ResetStates();
        for (Word w : c.on)
            PutDwordAt(rec.get(), w, 1);
        Select(c.node);
        const int templateId = c.templateId;
        Step([templateId](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, templateId), 1039)); });
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK) << c.name;
        for (Word w : c.expectOn)
            EXPECT_EQ(DwordAt(rec.get(), w), 1u) << c.name << " at " << w;
        for (Word w : c.expectOff)
            EXPECT_EQ(DwordAt(rec.get(), w), 0u) << c.name << " at " << w;
    }
}

// A V5 record with the ISDN protocol node on and the V5 layer 3 off: the
// marks of the ancestors switch the V5 word on.
TEST_F(EditorHost, IsdnProtocolNodeMarksTheV5LayerThree) {
    Prepare(1);
    rec->filterActive = 1;
    rec->layer3Active = 1;
    rec->v5Layer3Active = 0;
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->v5Layer3Active, 1u);
    EXPECT_EQ(+rec->frameActive, 1u);
    EXPECT_EQ(std::u16string(states_[15].text), u"Layer 3");
    EXPECT_EQ(std::u16string(states_[16].text), u"ISDN protocol");
    EXPECT_EQ(states_[15].checked, 1u);
    EXPECT_EQ(states_[16].checked, 1u);
    EXPECT_EQ(states_[17].checked, 0u); // Basic call
}

// A state saved from an ISDN tree and applied to a V5 tree: entries match
// the next node of the same text, "Layer 2 EF" is skipped, and matching
// ends for good at "SAPI", which no V5 node carries.
TEST_F(EditorHost, IsdnStateAppliedToAV5Tree) {
    Prepare(0);
    rec->filterActive = 1;
    rec->deviceActive = rec->timeActive = rec->layer1Active = rec->sapiActive = rec->otherActive = 1;
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    ASSERT_EQ(states_[11].checked, 1u); // SAPI

    Prepare(1);
    rec->filterActive = 0; // the saved state decides
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->filterActive, 1u);
    EXPECT_EQ(+rec->deviceActive, 1u);
    EXPECT_EQ(+rec->timeActive, 1u);
    EXPECT_EQ(+rec->layer1Active, 1u);
    EXPECT_EQ(+rec->layer2Active, 1u);
    EXPECT_EQ(+rec->ef.active, 0u);
    EXPECT_EQ(+rec->sapiActive, 0u);
    EXPECT_EQ(+rec->otherActive, 0u);
}

// An empty state array changes no mark: the words stay, and the saved
// state has the node unmarked.
TEST_F(EditorHost, EmptyStateChangesNoMark) {
    rec->layer1Active = 1;
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->layer1Active, 1u);
    EXPECT_EQ(+rec->frameActive, 0u);
    EXPECT_EQ(std::u16string(states_[9].text), u"Layer 1");
    EXPECT_EQ(states_[9].checked, 0u);
}

// The space key does not change a mark in the tree itself.
TEST_F(EditorHost, SpaceKeyLeavesTheMarks) {
    Select(kLayer1);
    Step([](HWND dlg) {
        SetFocus(kit::FindControl(dlg, 1081));
        kit::PressKey(VK_SPACE);
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->layer1Active, 0u);
    EXPECT_EQ(states_[9].checked, 0u);
}

// Both tree shapes render; a marked node's image differs from an unmarked one's.
TEST_F(EditorHost, TreeShapesRenderWithDistinctMarks) {
    TempFolder folder;
    for (BYTE protocol : {BYTE(0), BYTE(1)}) {
        Prepare(protocol);
        rec->filterActive = rec->deviceActive = 1;
        std::vector<COLORREF> marked, unmarked;
        bool rendered = false;
        const std::string png = folder.File("tree" + std::to_string(protocol) + ".png");
        Step([&](HWND dlg) {
            HWND tree = kit::FindControl(dlg, 1081);
            rendered = kit::RenderToPng(tree, png);
            auto next = [tree](HTREEITEM item, UINT code) {
                return HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, code, LPARAM(item)));
            };
            HTREEITEM device = next(next(nullptr, TVGN_ROOT), TVGN_CHILD);
            HTREEITEM range = next(device, TVGN_NEXT);
            for (auto [item, out] : {std::pair{device, &marked}, std::pair{range, &unmarked}}) {
                RECT label;
                std::memcpy(&label, &item, sizeof item);
                SendMessageW(tree, TVM_GETITEMRECT, TRUE, LPARAM(&label));
                POINT origin{label.left - 17, label.top};
                ClientToScreen(tree, &origin);
                RECT window;
                GetWindowRect(tree, &window);
                for (int y = 0; y < 15; ++y)
                    for (int x = 0; x < 15; ++x)
                        out->push_back(
                            kit::PixelAt(tree, origin.x - window.left + x, origin.y - window.top + y));
            }
        });
        PressButton(IDCANCEL);
        ASSERT_EQ(Edit(), IDCANCEL);
        EXPECT_TRUE(rendered);
        EXPECT_GT(ReadBytes(png).size(), 100u);
        EXPECT_NE(marked, unmarked) << int(protocol);
    }
}

} // namespace tree_test

// The V5 protocol switches: each can be switched only while the EF pass
// flag of its class is set, keeps a greyed stored state, and writes the
// active word of its own protocol block.
#include "editor_host.h"

using namespace filtertest;

namespace v5_switch_test {

constexpr int kActive = 1039;

struct V5Switch {
    const char16_t* title;
    int templateId;
    int efClass;
};
constexpr V5Switch kSwitches[] = {{u"PSTN protocol", 1270, V5EF_PSTN},
                                  {u"Control protocol", 1271, V5EF_CONTROL},
                                  {u"BCC protocol", 1272, V5EF_BCC},
                                  {u"Protection protocol", 1273, V5EF_PROTECTION},
                                  {u"Link protocol", 1274, V5EF_LINK}};

NodePath V5Node(const char16_t* title) {
    NodePath path = kLayer3;
    path.push_back(title);
    return path;
}

// PSTN and Protection deselected on layer 2 EF (Protection by a flag of 2,
// which counts as set): PSTN's stored "on" stays, greyed; every open switch
// is ticked by a click and writes its own block.
TEST_F(EditorHost, V5ProtocolSwitchesFollowTheirEnvelopeClass) {
    Prepare(1);
    rec->ef.pass[V5EF_PSTN] = 0;
    rec->ef.pass[V5EF_PROTECTION] = 2;
    rec->v5[V5EF_PSTN].active = 1;
    std::vector<BOOL> enabled;
    for (const V5Switch& page : kSwitches) {
        Select(V5Node(page.title));
        Step([&enabled, id = page.templateId](HWND dlg) {
            HWND p = PageOf(dlg, id);
            ASSERT_NE(p, nullptr);
            HWND box = kit::FindControl(p, kActive);
            enabled.push_back(IsWindowEnabled(box));
            if (IsWindowEnabled(box)) kit::Click(box);
        });
    }
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE, TRUE}));
    for (const V5Switch& page : kSwitches)
        EXPECT_EQ(+rec->v5[page.efClass].active, 1u) << int(page.efClass);
    // The ISDN layer-3 blocks are not V5 protocol blocks.
    EXPECT_EQ(+rec->v5[V5EF_PSTN].msgActive, 0u);
}

// "ISDN protocol" edits the ISDN layer-3 word; the V5 "Layer 3" node the V5
// layer-3 word.
TEST_F(EditorHost, V5TraceLayerThreeWords) {
    Prepare(1);
    Select(kLayer3);
    Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, 1214), kActive)); });
    Select(V5Node(u"ISDN protocol"));
    Step([](HWND dlg) {
        HWND box = kit::FindControl(PageOf(dlg, 1291), kActive);
        EXPECT_EQ(kit::CheckState(box), BST_UNCHECKED);
        kit::Click(box);
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->v5Layer3Active, 1u);
    EXPECT_EQ(+rec->layer3Active, 1u);
}

} // namespace v5_switch_test

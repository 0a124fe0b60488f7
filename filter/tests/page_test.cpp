// The pages through the editor: a record, the page loaded from it, what a
// user does on the page, and the words the page stores (on OK or when
// another node is selected). Cases come from the edge cases of each level.
#include "editor_host.h"

using namespace filtertest;

namespace page_test {

constexpr int kActive = 1039;

void SetText(HWND page, int id, const char16_t* text) {
    SetDlgItemTextW(page, id, text);
}

// The row of a check list whose text starts with " %3d" of the code.
int RowOfCode(HWND list, int code) {
    wchar_t prefix[8];
    char16_t want[8];
    swprintf(prefix, 8, L" %3d", code);
    for (int i = 0; i < 8; ++i)
        want[i] = char16_t(prefix[i]);
    for (int i = 0, n = int(SendMessageW(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
        char16_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        if (std::u16string_view(text).starts_with(want)) return i;
    }
    return -1;
}

// The codes whose pass flag is nonzero (the flags read by bytes: the
// record is packed).
std::vector<unsigned> Passing(const void* flags, unsigned count) {
    std::vector<unsigned> codes;
    for (unsigned i = 0; i < count; ++i)
        if (DwordAt(flags, 4 * i)) codes.push_back(i);
    return codes;
}

const NodePath kSapi = Layer2Child(u"SAPI"), kTei = Layer2Child(u"TEI"), kType = Layer2Child(u"Type");

// ---- SAPI ----------------------------------------------------------------------------------

// Hide mode with SAPI 16 ticked: every SAPI passes but 16.
TEST_F(EditorHost, SapiHideModeStoresTheInverseOfTheTicks) {
    rec->sapiMode = 1;
    rec->sapiActive = rec->filterActive = 1;
    for (size_t i = 0; i < _countof(rec->sapiPass); ++i)
        rec->sapiPass[i] = 1;
    Select(kSapi);
    Step([](HWND dlg) {
        HWND list = kit::FindControl(PageOf(dlg, 1211), 1093);
        EXPECT_EQ(kit::CheckState(kit::FindControl(PageOf(dlg, 1211), 1107)), BST_CHECKED);
        kit::ToggleCheckListRow(list, RowOfCode(list, 16));
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    std::vector<unsigned> expected;
    for (unsigned i = 0; i < 64; ++i)
        if (i != 16) expected.push_back(i);
    EXPECT_EQ(Passing(+rec->sapiPass, 64), expected);
}

// Show mode with an extra row for SAPI 5, which has no list row; an extra
// value out of range is refused by the range check and never used.
TEST_F(EditorHost, SapiExtraRowsSetFlagsOfUnlistedValues) {
    rec->sapiExtraValue[1] = 99; // from a damaged file
    Select(kSapi);
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1211);
        kit::Click(kit::FindControl(page, kActive));
        kit::Click(kit::FindControl(page, 1062));
    });
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1211);
        EXPECT_TRUE(IsWindowEnabled(kit::FindControl(page, 1092)));
        EXPECT_FALSE(IsWindowEnabled(kit::FindControl(page, 1049)));
        SetText(page, 1092, u"5");
    });
    PressButton(IDOK);
    kit::MessageBoxSeen range;
    kit::AnswerMessageBox(IDOK, &range); // 99 is out of 0..63
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_TRUE(range.seen);
    EXPECT_EQ(+rec->sapiActive, 1u);
    EXPECT_EQ(+rec->layer2Active, 1u); // the node's ancestors went on with it
    EXPECT_EQ(+rec->filterActive, 1u);
    EXPECT_EQ(Passing(+rec->sapiPass, 64), (std::vector<unsigned>{0, 1, 5, 16, 63}));
    EXPECT_EQ(+rec->sapiExtraOn[0], 1u);
    EXPECT_EQ(+rec->sapiExtraValue[0], 5u);
}

// ---- TEI -----------------------------------------------------------------------------------

TEST_F(EditorHost, TeiRowsAreRebuiltFromExactFlags) {
    struct Case {
        const char* name;
        DWORD mode;
        std::vector<std::pair<unsigned, DWORD>> flags; // TEI, flag before
        std::vector<unsigned> passing;                 // after the page stored
    };
    const std::vector<Case> cases = {
        // Eleven selected: the page shows ten and drops the eleventh.
        {"eleven",
         0,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Flags other than exactly 1 do not select in show mode.
        {"not exactly one", 0, {{3, 2}, {4, 0xFFFFFFFF}, {5, 1}}, {5}},
    };
    for (const Case& c : cases) {
        Prepare(0);
        rec->teiMode = c.mode;
        for (auto [tei, flag] : c.flags)
            rec->teiPass[tei] = flag;
        Select(kTei);
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK);
        EXPECT_EQ(Passing(+rec->teiPass, 128), c.passing) << c.name;
    }
}

// Hide mode with the broadcast box ticked: TEI 127 does not pass, and the
// page shows the box ticked again when it is opened once more.
TEST_F(EditorHost, TeiBroadcastInHideMode) {
    rec->teiMode = 1;
    rec->teiActive = rec->filterActive = 1;
    for (size_t i = 0; i < _countof(rec->teiPass); ++i)
        rec->teiPass[i] = 1;
    Select(kTei);
    Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, 1213), 1040)); });
    Select(kType);
    Select(kTei);
    int shown = -1;
    Step([&](HWND dlg) { shown = kit::CheckState(kit::FindControl(PageOf(dlg, 1213), 1040)); });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(shown, BST_CHECKED);
    EXPECT_EQ(+rec->teiPass[127], 0u);
    EXPECT_EQ(Passing(+rec->teiPass, 127).size(), 127u);
}

// Default while the TEI page shows ticked rows: no row is ticked after it.
TEST_F(EditorHost, DefaultEmptiesTheTeiRows) {
    rec->teiPass[64] = 1;
    Select(kTei);
    std::vector<int> before, after;
    auto look = [](std::vector<int>& out) {
        return [&out](HWND dlg) {
            HWND page = PageOf(dlg, 1213);
            out = {kit::CheckState(kit::FindControl(page, 1062)),
                   int(GetDlgItemInt(page, 1092, nullptr, FALSE))};
        };
    };
    Step(look(before));
    PressButton(1053);
    Step(look(after));
    PressButton(IDCANCEL);
    ASSERT_EQ(Edit(), IDCANCEL);
    EXPECT_EQ(before, (std::vector<int>{BST_CHECKED, 64}));
    EXPECT_EQ(after, (std::vector<int>{BST_UNCHECKED, 0}));
}

// ---- frame type ----------------------------------------------------------------------------

// "Invers" turns the listed codes only; flags of codes without a row keep
// their values.
TEST_F(EditorHost, TypeInversChangesListedCodesOnly) {
    rec->uPass[5] = 1; // no U row
    rec->sPass[3] = 7; // no S row
    rec->typeActive = rec->filterActive = 1;
    Select(kType);
    Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, 1212), 1051)); });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(+rec->iPass[0], 0u);
    EXPECT_EQ(Passing(+rec->sPass, 4), (std::vector<unsigned>{3}));
    EXPECT_EQ(+rec->sPass[3], 7u);
    // Listed U codes 0, 3, 16, 24, 27, 33, 43 went off; unlisted ones were on.
    for (unsigned code : {0u, 3u, 16u, 24u, 27u, 33u, 43u})
        EXPECT_EQ(+rec->uPass[code], 0u) << code;
    EXPECT_EQ(+rec->uPass[5], 1u);
}

// ---- protocol discriminator -----------------------------------------------------------------

TEST_F(EditorHost, PdPassFlagsFollowModeAndExtra) {
    struct Case {
        const char* name;
        DWORD mode;
        std::vector<unsigned> ticked; // rows ticked as loaded (show: pass; hide: not pass)
        DWORD extraOn, extraValue;
        std::vector<unsigned> passing; // when all 256 are listed as passing, "hidden" below
        std::vector<unsigned> hidden;
    };
    const std::vector<Case> cases = {
        {"show PD 8, extra cleared", 0, {8}, 0, 12, {8}, {}},
        {"hide PD 8, extra 0", 1, {8}, 1, 0, {}, {0, 8}},
    };
    for (const Case& c : cases) {
        Prepare(0);
        rec->pdMode = c.mode;
        for (size_t i = 0; i < _countof(rec->pdPass); ++i)
            rec->pdPass[i] = c.mode ? 1 : 0;
        for (unsigned code : c.ticked)
            rec->pdPass[code] = c.mode ? 0 : 1;
        rec->pdExtraOn = c.extraOn;
        rec->pdExtraValue = c.extraValue;
        Select(BasicCall(false, {u"PD"}));
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK);
        if (c.mode == 0) {
            EXPECT_EQ(Passing(+rec->pdPass, 256), c.passing) << c.name;
        } else {
            std::vector<unsigned> hidden;
            for (unsigned i = 0; i < 256; ++i)
                if (!rec->pdPass[i]) hidden.push_back(i);
            EXPECT_EQ(hidden, c.hidden) << c.name;
        }
    }
}

// The layer-3 pages are greyed while I frames or SAPI 0 do not pass.
TEST_F(EditorHost, LayerThreePagesAreGatedByLayerTwo) {
    rec->iPass[0] = 0;
    rec->crActive = 1;
    rec->layer3Active = 1;
    std::vector<BOOL> enabled;
    for (auto [path, templateId] : std::vector<std::pair<NodePath, int>>{
             {BasicCall(false, {u"PD"}), 1217}, {BasicCall(false, {u"CR"}), 1216}, {kLayer3, 1214}}) {
        Select(path);
        Step([&, templateId](HWND dlg) {
            HWND page = PageOf(dlg, templateId);
            enabled.push_back(IsWindowEnabled(kit::FindControl(page, kActive)));
            enabled.push_back(kit::CheckState(kit::FindControl(page, kActive)) == BST_CHECKED);
        });
    }
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE, FALSE, TRUE}));
    EXPECT_EQ(+rec->crActive, 1u); // stored back unchanged
    EXPECT_EQ(+rec->layer3Active, 1u);
}

// ---- call reference ----------------------------------------------------------------------

// A value above 255 with length 1 warns when the value field loses the
// focus; the value is stored all the same, and the reserved word is left.
TEST_F(EditorHost, CrValueAboveOneOctetWarnsAndIsStored) {
    rec->crEntries[0].reserved = 0xDEADBEEF;
    Select(BasicCall(false, {u"CR"}));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1216);
        kit::Click(kit::FindControl(page, kActive));
        kit::Click(kit::FindControl(page, 1063));
    });
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1216);
        kit::Click(kit::FindControl(page, 1094));
        SetText(page, 1094, u"300");
    });
    Step([](HWND) { kit::PressKey(VK_TAB); }); // the focus leaves the value
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_TRUE(seen.seen);
    EXPECT_TRUE(seen.text.starts_with(u"The inserted value is not correct for the CR value!"));
    EXPECT_EQ(+rec->crEntries[0].on, 1u);
    EXPECT_EQ(+rec->crEntries[0].length, 1u);
    EXPECT_EQ(+rec->crEntries[0].value, 300u);
    EXPECT_EQ(+rec->crEntries[0].reserved, 0xDEADBEEFu);
}

// A value the range check refuses is reported; the member keeps the value
// read, the members after it keep theirs, and the page still stores.
TEST_F(EditorHost, CrRefusedValueStillStores) {
    rec->crEntries[1] = {1, 0, 2, 4000};
    Select(BasicCall(false, {u"CR"}));
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1216);
        SetText(page, 1094, u"0");
        SetText(page, 1095, u"77"); // exchanged after the refused one
    });
    PressButton(IDOK);
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(+rec->crEntries[0].value, 0u);
    EXPECT_EQ(+rec->crEntries[1].value, 4000u);
}

// ---- switch, layer 1, text, other -----------------------------------------------------------

// In a V5 trace the "Layer 3" page edits 52599 and leaves 9823 alone.
TEST_F(EditorHost, LayerThreeSwitchEditsTheWordOfTheProtocol) {
    for (BYTE protocol : {BYTE(0), BYTE(1)}) {
        Prepare(protocol);
        rec->layer3Active = 0;
        rec->v5Layer3Active = 0;
        Select(kLayer3);
        Step([](HWND dlg) { kit::Click(kit::FindControl(PageOf(dlg, 1214), kActive)); });
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK);
        EXPECT_EQ(+rec->v5Layer3Active, protocol == 1 ? 1u : 0u);
        EXPECT_EQ(+rec->layer3Active, protocol == 1 ? 0u : 1u);
    }
}

// The text page: a text from a file without its NUL is read within its
// field; Default empties it; an empty text is stored as a single NUL.
TEST_F(EditorHost, TextPageDefaultAndBoundedText) {
    for (size_t i = 0; i < _countof(rec->text); ++i)
        rec->text[i] = u'x';
    rec->textActive = 1;
    rec->filterActive = 1;
    Select(IsdnPath({u"Data", u"Text oriented"}));
    std::u16string shown, afterDefault;
    int boxAfterDefault = -1;
    Step([&](HWND dlg) { shown = kit::Text(kit::FindControl(PageOf(dlg, 1208), 1092)); });
    PressButton(1053);
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, 1208);
        afterDefault = kit::Text(kit::FindControl(page, 1092));
        boxAfterDefault = kit::CheckState(kit::FindControl(page, kActive));
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(shown, std::u16string(127, u'x'));
    EXPECT_EQ(afterDefault, u"");
    EXPECT_EQ(boxAfterDefault, BST_UNCHECKED);
    EXPECT_EQ(+rec->text[0], 0);
    EXPECT_EQ(+rec->textActive, 0u);
}

// Cleared "active" greys the options of the other page; their states are
// stored all the same.
TEST_F(EditorHost, OtherPageStoresGreyedOptions) {
    rec->otherActive = 1;
    rec->filterActive = 1;
    rec->dataActive = 1;
    Select(IsdnPath({u"Data", u"Other"}));
    BOOL enabledAfter = TRUE;
    Step([](HWND dlg) {
        HWND page = PageOf(dlg, 1215);
        kit::Click(kit::FindControl(page, 1041)); // result signals off
        kit::Click(kit::FindControl(page, kActive));
    });
    Step([&](HWND dlg) { enabledAfter = IsWindowEnabled(kit::FindControl(PageOf(dlg, 1215), 1041)); });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(+rec->otherActive, 0u);
    EXPECT_EQ(+rec->sarnicResultPass, 0u);
    EXPECT_EQ(+rec->sarnicStartPass, 1u);
    // Other was the only marked child of Data and Data of Filter.
    EXPECT_EQ(+rec->dataActive, 0u);
    EXPECT_EQ(+rec->filterActive, 0u);
}

// ---- device --------------------------------------------------------------------------------

TEST_F(EditorHost, DevicePageShowsTheTraceDevices) {
    rec->sources[20] = {0x00020000, {}, 0}; // beyond the 16 buttons: kept
    rec->deviceActive = rec->filterActive = 1;
    std::vector<std::u16string> names;
    std::vector<BOOL> visible;
    Select(IsdnPath({u"Device"}));
    Step([&](HWND dlg) {
        HWND page = PageOf(dlg, 177);
        for (int id : {1039, 1040, 1062, 1063}) {
            HWND button = GetDlgItem(page, id);
            names.push_back(kit::Text(button));
            visible.push_back(IsWindowVisible(button));
        }
        kit::Click(GetDlgItem(page, 1040)); // deselect the second device
    });
    PressButton(IDOK);
    ASSERT_EQ(Edit(), IDOK);
    EXPECT_EQ(names[0], u"Tester A \\ S0 1");
    EXPECT_EQ(names[2], u"Tester B \\ U");
    EXPECT_EQ(visible, (std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE}));
    EXPECT_EQ(+rec->sources[0].selected, 1u);
    EXPECT_EQ(+rec->sources[1].selected, 0u);
    EXPECT_EQ(+rec->sources[20].selected, 0u);
}

// ---- record numbers and time ----------------------------------------------------------------

TEST_F(EditorHost, FrameNumberSpinsReachTheRecordCount) {
    struct Case {
        DWORD records;
        const char16_t *from, *to;
        DWORD first, last;
    };
    for (const Case& c :
         {Case{500, u"3", u"3", 3, 3}, Case{500, u"0", u"900", 0, 500}, Case{0, u"1", u"1", 0, 0}}) {
        Prepare(0, c.records);
        Select(IsdnPath({u"Range", u"Frame number"}));
        Step([&c](HWND dlg) {
            HWND page = PageOf(dlg, 1206);
            SetText(page, 1049, c.from);
            SetText(page, 1050, c.to);
        });
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK);
        EXPECT_EQ(+rec->firstRecord, c.first) << c.records;
        EXPECT_EQ(+rec->lastRecord, c.last) << c.records;
    }
}

// A zeroed window shows 1970-01-02 and writes that date into the working
// copy; stored times survive a round trip in a zone with daylight saving on
// both sides of its switch; word 1 keeps its bits above the second.
TEST_F(EditorHost, TimePageRoundTrips) {
    const char* oldTz = getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    struct Case {
        TRACE_TIME from, to;
        TRACE_TIME expectFrom, expectTo;
    };
    const Case cases[] = {
        {{{0, 0}}, {{0, 0}}, {{TraceWord(1970, 1, 2, 0, 0), 0}}, {{TraceWord(1970, 1, 2, 0, 0), 0}}},
        {{{TraceWord(2024, 3, 31, 1, 59), 0xABC0 | 59}},
         {{TraceWord(2024, 3, 31, 3, 0), 1}},
         {{TraceWord(2024, 3, 31, 1, 59), 0xABC0 | 59}},
         {{TraceWord(2024, 3, 31, 3, 0), 1}}},
        {{{TraceWord(2024, 10, 27, 1, 30), 0}},
         {{TraceWord(2024, 10, 27, 3, 30), 0}},
         {{TraceWord(2024, 10, 27, 1, 30), 0}},
         {{TraceWord(2024, 10, 27, 3, 30), 0}}},
    };
    for (const Case& c : cases) {
        Prepare(0);
        rec->timeFrom = c.from;
        rec->timeTo = c.to;
        Select(IsdnPath({u"Range", u"Date/Time"}));
        Select(IsdnPath({u"Range"})); // stores the time page
        PressButton(IDCANCEL);
        // The working copy is dropped on Cancel, so look at it through OK.
        kit::Reset();
        Select(IsdnPath({u"Range", u"Date/Time"}));
        PressButton(IDOK);
        ASSERT_EQ(Edit(), IDOK);
        EXPECT_EQ(+rec->timeFrom.dw[0], c.expectFrom.dw[0]);
        EXPECT_EQ(+rec->timeFrom.dw[1], c.expectFrom.dw[1]);
        EXPECT_EQ(+rec->timeTo.dw[0], c.expectTo.dw[0]);
        EXPECT_EQ(+rec->timeTo.dw[1], c.expectTo.dw[1]);
    }
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
}

} // namespace page_test

// The copy-profile dialog as the tree's profile copy runs it: what it
// proposes, what a change of kind does, and what it hands back.
#include "copyprofiledialog.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace {

// Runs the modal dialog on made-up profile kinds and compares what its combo boxes show with what
// Run writes back. Kind builds one array entry with the names Profile A, Profile B and so on, each
// with its own position as profile index, and the fixture passes four such entries. A callback
// registered before the dialog opens reads or changes the combos while it is up, then chooses the
// button that ends it. After that the tests check the id, source and destination they passed in.
tagHCFG_COPY_PROFILE_ARRAY_TYPE Kind(WORD id, int names) {
    tagHCFG_COPY_PROFILE_ARRAY_TYPE kind;
    kind.wRubricId = id;
    kind.nNames = names;
    for (int i = 0; i < names; ++i) {
        const std::u16string name = u"Profile " + std::u16string(1, char16_t(u'A' + i));
        std::copy(name.begin(), name.end(), kind.szNames[i]);
        kind.abProfileIndex[i] = (BYTE)i;
    }
    return kind;
}

// The indexes start at -2 because CB_ERR is -1: if the callback does not run, a case that expects
// an empty selection still fails.
struct Shown {
    CString type;
    int source = -2, destination = -2;
    int sourceCount = 0;
};

Shown Read(HWND dlg) {
    Shown s;
    s.type = CString(tk::Text(tk::FindControl(dlg, CCopyProfile::IDC_TYPE)).c_str());
    s.source = (int)::SendMessageW(tk::FindControl(dlg, CCopyProfile::IDC_SOURCE), CB_GETCURSEL, 0, 0);
    s.destination =
        (int)::SendMessageW(tk::FindControl(dlg, CCopyProfile::IDC_DESTINATION), CB_GETCURSEL, 0, 0);
    s.sourceCount = (int)::SendMessageW(tk::FindControl(dlg, CCopyProfile::IDC_SOURCE), CB_GETCOUNT, 0, 0);
    return s;
}

// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
// is sent by hand. Both sends are synchronous, so a Read right after this sees the dialog's
// response.
void ChooseType(HWND dlg, int index) {
    HWND combo = tk::FindControl(dlg, CCopyProfile::IDC_TYPE);
    ::SendMessageW(combo, CB_SETCURSEL, (WPARAM)index, 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(CCopyProfile::IDC_TYPE, CBN_SELCHANGE), (LPARAM)combo);
}

struct CopyDialogFixture : ::testing::Test {
    // The order matters: index 1 in ChooseType means 0xa0 with its two profiles, and the first
    // entry, 0xa5, is the one an unknown id falls back to.
    const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> kinds = {Kind(0xa5, 6), Kind(0xa0, 2), Kind(0xf9, 4),
                                                                Kind(0x10d, 3)};
    void SetUp() override { tk::Reset(); }
    // Leftover windows go first, so a problem recorded while they are destroyed still counts
    // against this test.
    void TearDown() override {
        tk::DestroyThreadWindows();
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    // Runs the dialog; answer reads it and says which button ends it.
    INT_PTR Run(WORD& id, BYTE& source, int& destination, std::function<int(HWND)> answer) {
        // Registered before Run, which blocks until the dialog ends. The answer is complete before
        // its button id is posted, and posting leaves the command to the dialog's message loop
        // after the callback has returned.
        tk::OnNextModal([answer](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, answer(dlg), 0); });
        CCopyProfile dialog(nullptr);
        return dialog.Run(&id, &source, &destination, &kinds);
    }
};

} // namespace

// What is handed back can differ from what is shown. With three names and source 3, both combos
// are empty, yet 3 and 4 come back. With two names and source 5, the source drops to 0 and the
// destination follows as 1.
TEST_F(CopyDialogFixture, ProposesTheSourceAndTheProfileAfterIt) {
    struct Case {
        WORD id;
        BYTE source;
        CString type;
        int shownSource, shownDestination;
        WORD idBack;
        BYTE sourceBack;
        int destinationBack;
    };
    const Case cases[] = {
        {0xa5, 2, u"Profiles", 2, 3, 0xa5, 2, 3},
        // The last profile: the destination index is the count, nothing shown.
        {0xf9, 3, u"Virtual line", 3, CB_ERR, 0xf9, 3, 4},
        // A source equal to the count selects nothing.
        {0x10d, 3, u"RFC2544 test", CB_ERR, CB_ERR, 0x10d, 3, 4},
        // Above the count: the first profile.
        {0xa0, 5, u"VoIP", 0, 1, 0xa0, 0, 1},
        // A kind the array lacks: the first kind.
        {0x1234, 1, u"Profiles", 1, 2, 0xa5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WORD id = c.id;
        BYTE source = c.source;
        // No case expects -7, so each one also proves that Run overwrites the destination with its
        // own proposal.
        int destination = -7;
        Shown shown;
        EXPECT_EQ(Run(id, source, destination,
                      [&](HWND dlg) {
                          shown = Read(dlg);
                          return IDOK;
                      }),
                  IDOK);
        EXPECT_EQ(shown.type, c.type);
        EXPECT_EQ(shown.source, c.shownSource);
        EXPECT_EQ(shown.destination, c.shownDestination);
        EXPECT_EQ(id, c.idBack);
        EXPECT_EQ(source, c.sourceBack);
        EXPECT_EQ(destination, c.destinationBack);
    }
}

// Source 4 exists among the six profiles of 0xa5 but not among the two of 0xa0, so the change
// resets it to 0 and the destination to 1.
TEST_F(CopyDialogFixture, AnotherKindWithFewerProfilesStartsAtTheFirst) {
    WORD id = 0xa5;
    BYTE source = 4;
    int destination = 0;
    Shown after;
    EXPECT_EQ(Run(id, source, destination,
                  [&](HWND dlg) {
                      ChooseType(dlg, 1); // VoIP, two profiles
                      after = Read(dlg);
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(after.type, CString(u"VoIP"));
    EXPECT_EQ(after.sourceCount, 2);
    EXPECT_EQ(after.source, 0);
    EXPECT_EQ(after.destination, 1);
    EXPECT_EQ(id, 0xa0);
    EXPECT_EQ(source, 0);
    EXPECT_EQ(destination, 1);
}

// Cancel changes the return value, not the hand-back: both choices reach the caller's variables,
// so a caller has to test the result before using them.
TEST_F(CopyDialogFixture, ChoicesAreHandedBackAndCancelEndsWithCancel) {
    WORD id = 0xa5;
    BYTE source = 0;
    int destination = 0;
    EXPECT_EQ(Run(id, source, destination,
                  [&](HWND dlg) {
                      HWND from = tk::FindControl(dlg, CCopyProfile::IDC_SOURCE);
                      ::SendMessageW(from, CB_SETCURSEL, 4, 0);
                      ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(CCopyProfile::IDC_SOURCE, CBN_SELCHANGE),
                                     (LPARAM)from);
                      // Chosen after the source, so it is the last word on the destination. It
                      // also differs from 5, the profile after source 4.
                      HWND to = tk::FindControl(dlg, CCopyProfile::IDC_DESTINATION);
                      ::SendMessageW(to, CB_SETCURSEL, 1, 0);
                      ::SendMessageW(dlg, WM_COMMAND,
                                     MAKEWPARAM(CCopyProfile::IDC_DESTINATION, CBN_SELCHANGE), (LPARAM)to);
                      return IDCANCEL;
                  }),
              IDCANCEL);
    EXPECT_EQ(source, 4);
    EXPECT_EQ(destination, 1);
}

// Tab and Shift+Tab go round the three lists and the two buttons, each once.
TEST_F(CopyDialogFixture, TabAndShiftTabGoRoundEveryInput) {
    std::vector<HWND> inputs, forward, backward;
    tk::OnNextModal([&](HWND dlg) {
        inputs = tk::DialogInputs(dlg);
        ASSERT_FALSE(inputs.empty());
        // The dialog handle is captured by value, since the outer callback's parameter is gone
        // once that callback returns. The vectors live in the test until Run comes back.
        tk::TabCyclesInModal(dlg, inputs, 20, [&, dlg](std::vector<HWND> tab, std::vector<HWND> shiftTab) {
            forward = std::move(tab);
            backward = std::move(shiftTab);
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        });
    });
    WORD id = 0xa5;
    BYTE source = 0;
    int destination = 1;
    CCopyProfile dialog(nullptr);
    EXPECT_EQ(dialog.Run(&id, &source, &destination, &kinds), IDCANCEL);
    ASSERT_EQ(inputs.size(), 5u);
    std::vector<HWND> expected = inputs;
    // The round ends where it began, so five inputs give six stops: 0 1 2 3 4 0.
    expected.push_back(inputs[0]);
    EXPECT_EQ(forward, expected);
    // Reversing just the inner part keeps the first input at both ends: 0 4 3 2 1 0.
    std::reverse(expected.begin() + 1, expected.end() - 1);
    EXPECT_EQ(backward, expected);
}

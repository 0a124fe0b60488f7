// A download, a deletion or a rename asked of a tester that pauses (it hears
// nothing of the PC and sends nothing, its port stays open). Whatever the
// kind of download, the
// user is told that it failed within the bound, the status bar tells of the
// silence, and once the tester answers again its tab comes back and the
// loss text goes. A tester that heard the request before it paused answers
// it when it comes back: that late protocol is dropped, neither shown nor
// saved, since the user was told it did not come. A deletion or rename is
// told failed once; the tester's late answer to it brings no second message,
// only its fresh list. The serial link's T1 and T3 are shortened through
// QX_LINK_T1_MS and QX_LINK_T3_MS, so that the silence is found within
// seconds (the link's own lengths would take a case past 20 s).
#include "mplist_fixture.h"
#include "linktimers.h"
#include "mainfrm.h"
#include "zodovmpinp.h"

#include "testkit/testkit.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace testerpause_test {
namespace {

using namespace mplist_fixture;

struct Download {
    const char* name;
    UINT button;
};

// Named in test lists by its name alone.
void PrintTo(const Download& c, std::ostream* os) {
    *os << c.name;
}

class PausedTesterFixture : public MpListFixture {
protected:
    // Before the program starts: the link reads the lengths when it opens
    // the tester's port.
    testersim::LinkTimerLengths timers_;
    static std::u16string StatusText() {
        CMainFrame* frame = CMainFrame::Instance();
        return frame ? std::u16string(frame->StatusBar().GetPaneText(0)) : std::u16string();
    }
    // Two protocols listed, the first selected; the tester will hear the
    // next request, then pause before it answers. heard: the requests it
    // heard so far.
    void ListTwoAndPauseAtTheNextRequest(CZodovDlgMP** dlg, size_t* heard) {
        StoreProtocols(2);
        *dlg = StartTester();
        ASSERT_NE(*dlg, nullptr);
        ASSERT_EQ((*dlg)->GetState(), CZodovDlgMP::kReady);
        Select(*dlg, {0});
        store.Update([](testersim::ProtocolStore& s) { s.faults.silent = true; });
        *heard = store.Requests().size();
    }
};

class DownloadToAPausedTesterTest : public PausedTesterFixture, public ::testing::WithParamInterface<Download> {};

TEST_P(DownloadToAPausedTesterTest, IsToldWithinTheBoundAndTheTabComesBack) {
    CZodovDlgMP* dlg = nullptr;
    size_t heard = 0;
    ASSERT_NO_FATAL_FAILURE(ListTwoAndPauseAtTheNextRequest(&dlg, &heard));
    auto reason = AnswerBox();
    const auto asked = std::chrono::steady_clock::now();
    Click(dlg, GetParam().button);
    ASSERT_TRUE(store.WaitRequests(heard + 1, 5000));
    sim.SetMute(true);
    const std::vector<Bytes> downloads = RequestsOf(5);
    ASSERT_EQ(downloads.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return reason->seen; }, 40000)) << "the failed download is told";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(35));
    EXPECT_EQ(reason->caption, u"Récevoir résultats de test");
    EXPECT_EQ(reason->text,
              u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV.");
    CMainFrame* frame = CMainFrame::Instance();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nDownloadMode, frame->m_nDefaultDownloadMode)
        << "a protocol still coming is not saved";
    const std::u16string lossText = u"COM" + qx::FromUtf8(std::to_string(kCom)) + u" est perdue";
    ASSERT_TRUE(WaitUntil([&] { return StatusText().find(lossText) != std::u16string::npos; }, 20000))
        << "the status bar tells of the silence: " << qx::ToUtf8(StatusText());

    // The tester answers again, first the request it heard before it
    // paused; then its tab and its list come back.
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = false; });
    sim.SetMute(false);
    ASSERT_TRUE(sim.Connect());
    for (const testersim::SimRecord& r : store.Download(NumberOf(downloads[0])))
        sim.Send(r);
    CZodovDlgMP* back = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (back = Dialog()) != nullptr && back->m_hWnd; }, 15000))
        << "the tab comes back with the link";
    // As a remote-operation tester does whenever its link comes up: its
    // list is asked for after it.
    remote.SendIdentity();
    ASSERT_TRUE(WaitUntil(
        [&] { return (back = Dialog()) != nullptr && back->m_hWnd && Items(back).size() == 2; }, 15000))
        << [&] {
               std::string out;
               for (const auto& f : sim.Frames())
                   out += std::string(f.fromPc ? " PC:" : " T:") + testersim::KindName(f.info.kind) + "(" +
                          std::to_string(f.info.ns) + "," + std::to_string(f.info.nr) +
                          (f.info.pf ? "p" : "") + ")";
               return out + " requests " + std::to_string(store.Requests().size());
           }();
    EXPECT_TRUE(WaitUntil([&] { return StatusText().find(lossText) == std::u16string::npos; }))
        << "the loss text goes: " << qx::ToUtf8(StatusText());
    // The late protocol came before the list: it was taken in by now.
    EXPECT_EQ(protocol_files::OpenDocuments(app_->GetResultTemplate()), 0u) << "the late protocol is not shown";
    EXPECT_TRUE(std::filesystem::is_empty(hmpDir_)) << "the late protocol is not saved";

    // What the tester sends after it answered the list request is taken in.
    for (const testersim::SimRecord& r : store.Download(NumberOf(downloads[0])))
        sim.Send(r);
    EXPECT_TRUE(WaitUntil([&] { return protocol_files::OpenDocuments(app_->GetResultTemplate()) == 1; }, 15000))
        << "a protocol sent after the list opens";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DownloadToAPausedTesterTest,
                         ::testing::Values(Download{"Show", IDC_MP_LOAD_SHOW},
                                           Download{"Save", IDC_MP_LOAD_SAVE},
                                           Download{"Csv", IDC_MP_LOAD_CSV}),
                         [](const ::testing::TestParamInfo<Download>& info) { return std::string(info.param.name); });

struct Change {
    const char* name;
    UINT button;
    uint8_t command;
    const char16_t* caption;
    const char16_t* text;
};

// Named in test lists by its name alone.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class ChangeOnAPausedTesterTest : public PausedTesterFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangeOnAPausedTesterTest, IsToldOnceAndTheLateAnswerTellsNothingMore) {
    const Change& c = GetParam();
    CZodovDlgMP* dlg = nullptr;
    size_t heard = 0;
    ASSERT_NO_FATAL_FAILURE(ListTwoAndPauseAtTheNextRequest(&dlg, &heard));
    if (c.command == MPLIST_CMD_RENAME) {
        qx::testkit::OnNextModal([](HWND input) {
            ::SetDlgItemTextW(input, IDC_MP_INPUT_NAME, u"Neu");
            ::PostMessageW(input, WM_COMMAND, IDOK, 0);
        });
    } else {
        AnswerBox(IDYES); // the question before a deletion
    }
    auto told = AnswerBox();
    const auto asked = std::chrono::steady_clock::now();
    Click(dlg, c.button);
    ASSERT_TRUE(store.WaitRequests(heard + 1, 5000));
    sim.SetMute(true);
    const std::vector<Bytes> requests = RequestsOf(c.command);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return told->seen; }, 40000)) << "the failure is told";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(35));
    EXPECT_EQ(told->caption, c.caption);
    EXPECT_EQ(told->text, c.text);

    // The tester answers again, first the request it heard before it
    // paused: the change is made on the tester, and its answer comes late.
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = false; });
    sim.SetMute(false);
    ASSERT_TRUE(sim.Connect());
    for (const testersim::SimRecord& r : store.Answer(testersim::PcRecord{0xFD, requests[0]}))
        sim.Send(r);
    remote.SendIdentity();
    // Its list comes back as the tester has it now; the late answer shows
    // no message of its own (one would be a problem the fixture reports).
    const std::vector<std::u16string> expected =
        c.command == MPLIST_CMD_RENAME ? std::vector<std::u16string>{u"Neu", u"Mesure B"}
                                       : std::vector<std::u16string>{u"Mesure B"};
    CZodovDlgMP* back = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (back = Dialog()) != nullptr && back->m_hWnd && Items(back) == expected; },
                          15000))
        << "the list as the tester has it: " << [&] {
               std::string out;
               for (const std::u16string& item : back && back->m_hWnd ? Items(back) : std::vector<std::u16string>{})
                   out += " [" + qx::ToUtf8(item) + "]";
               return out;
           }();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetState(), CZodovDlgMP::kReady);
    EXPECT_TRUE(WaitUntil([&] { return StatusText().find(u" est perdue") == std::u16string::npos; }))
        << "the loss text goes: " << qx::ToUtf8(StatusText());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChangeOnAPausedTesterTest,
    ::testing::Values(Change{"Delete", IDC_MP_DELETE, MPLIST_CMD_DELETE, u"Effecer résultats de tests",
                             u"La suppression des résultats de tests a échoué!\nVeuillez arrêter tous les tests de "
                             u"l'ZODOV."},
                      Change{"Rename", IDC_MP_RENAME, MPLIST_CMD_RENAME, u"Renommer résultat de test",
                             u"Echec du renommage du résultat de test!\nVeuillez arrêter tous les tests ZODOV!"}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
} // namespace testerpause_test

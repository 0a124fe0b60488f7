// The protocol-list dialog against the tester simulator, end to end: the
// program started headless finds the tester by its port name, the tester's
// version-3 identity opens the dialog's tab, and the dialog lists,
// downloads (shown, saved, saved and exported), deletes and renames the
// tester's protocols through QXSerial.so and QXMeasProt.so.
#include "mplist_fixture.h"
#include "test_watchdog.h"
#include "setdocument.h"
#include "zodovmpinp.h"

#include "testkit/testkit_layout.h"
#include "win/comm_map.h"
#include "win/system.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace mplist_test {
namespace {

using namespace mplist_fixture;
namespace fs = std::filesystem;
using startup_test::Boxes;

class MpListTest : public MpListFixture {
protected:
    std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& ext) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ext) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    size_t ResultDocuments() { return protocol_files::OpenDocuments(app_->GetResultTemplate()); }
    // A file of the protocol folder as the user reads its path.
    std::u16string Shown(const std::string& name) const { return qx::FromUtf8((hmpDir_ / name).string()); }
    // Downloads every item with a button and waits for the dialog to be
    // ready again; the .hmp files that existed at each download request.
    std::vector<size_t> DownloadAll(CZodovDlgMP* dlg, UINT button) {
        std::vector<size_t> savedAtRequest;
        std::mutex m;
        store.Update([&](testersim::ProtocolStore& s) {
            s.onRequest = [&, this](const Bytes& r) {
                if (r[5] != MPLIST_CMD_DOWNLOAD) return;
                std::lock_guard<std::mutex> g(m);
                savedAtRequest.push_back(FilesIn(hmpDir_, ".hmp").size());
            };
        });
        const size_t before = RequestsOf(MPLIST_CMD_DOWNLOAD).size();
        Click(dlg, IDC_MP_MARK_ALL);
        Click(dlg, button);
        EXPECT_NE(dlg->GetState(), CZodovDlgMP::kReady);
        EXPECT_TRUE(WaitUntil([&] {
            return dlg->GetState() == CZodovDlgMP::kReady &&
                   RequestsOf(MPLIST_CMD_DOWNLOAD).size() == before + 3;
        }));
        WaitUntil([] { return false; }, 300);
        store.Update([](testersim::ProtocolStore& s) { s.onRequest = nullptr; });
        std::lock_guard<std::mutex> g(m);
        return savedAtRequest;
    }
};

TEST_F(MpListTest, ListsAndDownloadsInEveryMode) {
    StoreProtocols(3);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->GetState(), CZodovDlgMP::kReady);
    EXPECT_EQ(Items(dlg), (std::vector<std::u16string>{u"Mesure A", u"Mesure B", u"Mesure C"}));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(dlg->m_hWnd, IDC_MP_COUNT)), u"3/50");
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_SERIAL)), u"123456");
    ASSERT_EQ(dlg->ProtocolList().size(), 3u);
    EXPECT_EQ(dlg->ProtocolList()[2].wNumber, 13);
    EXPECT_EQ(dlg->ProtocolList()[1].abStamp[0], 1) << "the stamp travels in layout 2 as it is";
    for (UINT id : {IDC_MP_LIST, IDC_MP_LOAD_SHOW, IDC_MP_DELETE})
        EXPECT_TRUE(Enabled(dlg, id));

    // Saved: one request after the other, each after the protocol before
    // was saved; the files hold what the tester holds, and the user is told
    // which files were written.
    auto told = AnswerBox();
    EXPECT_EQ(DownloadAll(dlg, IDC_MP_LOAD_SAVE), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(told->caption, u"Récevoir résultats de test");
    EXPECT_EQ(told->text, u"Résultats de tests sauvegardés:\n" + Shown("Proto A.hmp") + u"\n" +
                              Shown("Proto B.hmp") + u"\n" + Shown("Proto C.hmp"));
    std::vector<uint16_t> numbers;
    for (const Bytes& r : RequestsOf(MPLIST_CMD_DOWNLOAD))
        numbers.push_back(NumberOf(r));
    EXPECT_EQ(numbers, (std::vector<uint16_t>{11, 12, 13}));
    const auto saved = FilesIn(hmpDir_, ".hmp");
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].filename(), "Proto " + std::string(1, char('A' + i)) + ".hmp");
        const auto records = protocol_files::TesterRecords(protocol_files::ReadFile(saved[i]));
        EXPECT_EQ(records, protocol_files::TesterRecords(store.protocols[i].image)) << saved[i];
        EXPECT_EQ(records.size(), 3u);
    }
    EXPECT_EQ(ResultDocuments(), 0u) << "saved protocols are closed";
    EXPECT_TRUE(FilesIn(hmpDir_, ".csv").empty());

    // Saved and exported: the names are taken now, so each protocol and
    // its CSV go under the next free name; nothing is replaced.
    told = AnswerBox();
    DownloadAll(dlg, IDC_MP_LOAD_CSV);
    EXPECT_EQ(FilesIn(hmpDir_, ".csv").size(), 3u);
    EXPECT_EQ(FilesIn(hmpDir_, ".hmp").size(), 6u);
    std::u16string written = u"Résultats de tests sauvegardés:";
    for (const char* name : {"Proto A(1)", "Proto B(1)", "Proto C(1)"})
        written += u"\n" + Shown(std::string(name) + ".hmp") + u"\n" + Shown(std::string(name) + ".csv");
    EXPECT_EQ(told->text, written);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(protocol_files::TesterRecords(protocol_files::ReadFile(saved[i])),
                  protocol_files::TesterRecords(store.protocols[i].image))
            << saved[i] << " is as it was";
    EXPECT_EQ(ResultDocuments(), 0u);

    // Shown: the documents stay open.
    DownloadAll(dlg, IDC_MP_LOAD_SHOW);
    EXPECT_EQ(ResultDocuments(), 3u);
    EXPECT_EQ(RequestsOf(MPLIST_CMD_DOWNLOAD).size(), 9u);
    EXPECT_TRUE(Boxes().empty());
}

// Protocols without a name, and one whose name a file already has: each is
// saved under a name of its own, read back as the tester holds it, and the
// file that was there stays as it was.
TEST_F(MpListTest, SavedDownloadsNeverReplaceAFile) {
    for (uint16_t i = 0; i < 2; ++i) {
        testersim::StoredProtocol p;
        const Bytes image = protocol_files::Image(6, {protocol_files::Record(6, 777, Bytes(1500, uint8_t(i))),
                                                      protocol_files::Record(6, 778, {i})});
        ASSERT_TRUE(testersim::StoredProtocol::FromHmp(image, "Sans nom", uint16_t(21 + i), &p));
        store.protocols.push_back(p);
    }
    StoreProtocols(1, 23);
    const Bytes old = {'o', 'l', 'd'};
    protocol_files::WriteFile(hmpDir_ / "Proto A.hmp", old);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    auto told = AnswerBox();
    DownloadAll(dlg, IDC_MP_LOAD_SAVE);
    const char* names[] = {"AutoSave.hmp", "AutoSave(1).hmp", "Proto A(1).hmp"};
    std::u16string written = u"Résultats de tests sauvegardés:";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(protocol_files::TesterRecords(protocol_files::ReadFile(hmpDir_ / names[i])),
                  protocol_files::TesterRecords(store.protocols[i].image));
        written += u"\n" + Shown(names[i]);
    }
    EXPECT_EQ(told->text, written);
    EXPECT_EQ(protocol_files::ReadFile(hmpDir_ / "Proto A.hmp"), old);
    EXPECT_EQ(FilesIn(hmpDir_, ".hmp").size(), 4u);
}

// A protocol loaded to be shown comes to the front as an opened file does:
// its window is the frame's active child and the frame is the active
// window; the tester's configuration window ("Gestión de Configuración"),
// which the frame owns, stays above it.
TEST_F(MpListTest, AShownProtocolComesToTheFront) {
    StoreProtocols(3);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    const HWND frame = Frame()->GetSafeHwnd();
    doc_->RefreshConfigurationDialog(doc_->Devices()[0]->Id(), 1);
    HWND config = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (config = qx::testkit::FindDialog(273)) != nullptr; }));
    EXPECT_EQ(::GetWindow(config, GW_OWNER), frame);
    // The first of the two in the z-order of the top-level windows.
    auto inFront = [&] {
        for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (w == frame || w == config) return w;
        return HWND{};
    };
    ASSERT_EQ(inFront(), config);
    DownloadAll(dlg, IDC_MP_LOAD_SHOW);
    ASSERT_EQ(ResultDocuments(), 3u);
    CMDIChildWnd* active = Frame()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_NE(dynamic_cast<CSetDocument*>(active->GetActiveDocument()), nullptr) << "the protocol's window";
    EXPECT_EQ(::GetActiveWindow(), frame);
    EXPECT_EQ(inFront(), config) << "an owned window stays above its owner";
}

// At 1600 x 1000, maximised: the tester's tab shows whole in the device
// panel, its buttons below "Marquer tout" inside the panel, and the graph
// bar's buttons show their texts beside their icons.
TEST_F(MpListTest, TheTesterTabAndTheGraphBarShowWhole) {
    qx::SetScreenSize(1600, 1000);
    StoreProtocols(1);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    // The text shown while no tester is connected does not show through.
    CDevCtrlDlg& panelDialog = Frame()->DeviceControlDialog();
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panelDialog.m_hWnd, IDC_DEVCTRL_NONE)));
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    Frame()->RecalcLayout();
    qx::testkit::Pump();
    CRect panel;
    Frame()->DeviceBar().GetClientRect(&panel);
    Frame()->DeviceBar().ClientToScreen(&panel);
    for (UINT id : {IDC_MP_MARK_ALL, IDC_MP_LOAD_SHOW, IDC_MP_LOAD_SAVE, IDC_MP_LOAD_CSV, IDC_MP_RENAME,
                    IDC_MP_DELETE}) {
        CRect button;
        ::GetWindowRect(::GetDlgItem(dlg->m_hWnd, int(id)), &button);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, int(id)))) << id;
        EXPECT_TRUE(panel.PtInRect(button.TopLeft()) && button.right <= panel.right &&
                    button.bottom <= panel.bottom)
            << "button " << id << " outside the device panel";
    }
    for (CWnd* bar : {static_cast<CWnd*>(&Frame()->DeviceBar()), static_cast<CWnd*>(&Frame()->GraphBar())})
        for (const std::string& problem : qx::testkit::WindowLayoutProblems(bar->m_hWnd))
            ADD_FAILURE() << problem;
    qx::SetScreenSize(1920, 1080);
}

TEST_F(MpListTest, RefusalsDeletionsAndRenames) {
    StoreProtocols(3);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);

    // Refused downloads: the text of the reason, the queue emptied, the
    // controls back.
    struct Refusal {
        int reason;
        std::u16string text;
    };
    for (const Refusal& r :
         {Refusal{1, u"Résultat de test actuellement utilisé!"},
          Refusal{7, u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les "
                     u"tests ZODOV."}}) {
        store.Update([&](testersim::ProtocolStore& s) { s.faults.refuseDownload = r.reason; });
        auto box = AnswerBox();
        Click(dlg, IDC_MP_MARK_ALL);
        Click(dlg, IDC_MP_LOAD_SAVE);
        ASSERT_TRUE(WaitUntil([&] { return box->seen && dlg->GetState() == CZodovDlgMP::kReady; }));
        EXPECT_EQ(box->caption, u"Récevoir résultats de test");
        EXPECT_EQ(box->text, r.text);
        EXPECT_TRUE(box->style & MB_ICONEXCLAMATION);
        EXPECT_TRUE(dlg->SelectionQueue().empty());
        EXPECT_TRUE(Enabled(dlg, IDC_MP_LOAD_SAVE));
    }
    EXPECT_EQ(RequestsOf(MPLIST_CMD_DOWNLOAD).size(), 2u) << "one request each, the rest dropped";
    store.Update([](testersim::ProtocolStore& s) { s.faults = {}; });

    // Two deletions after the question: the last one says so; the fresh
    // list brings the dialog back.
    auto question = AnswerBox(IDYES);
    Select(dlg, {0, 2});
    Click(dlg, IDC_MP_DELETE);
    EXPECT_EQ(question->caption, u"Effecer résultats de tests");
    EXPECT_EQ(question->text, u"Voulez-vous vraiment effacer les résultats de tests sélectionnés?");
    EXPECT_EQ(question->style & (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetState() == CZodovDlgMP::kReady; }));
    auto deletes = RequestsOf(MPLIST_CMD_DELETE);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(NumberOf(deletes[0]), 11);
    EXPECT_EQ(deletes[0][8], 0);
    EXPECT_EQ(NumberOf(deletes[1]), 13);
    EXPECT_EQ(deletes[1][8], 1);
    EXPECT_EQ(Items(dlg), std::vector<std::u16string>{u"Mesure B"});

    // No to the question: nothing is sent.
    AnswerBox(IDNO);
    Click(dlg, IDC_MP_DELETE);
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kReady);

    // A refused deletion of a protocol in use.
    store.Update([](testersim::ProtocolStore& s) { s.faults.refuseDelete = 1; });
    AnswerBox(IDYES);
    auto refused = AnswerBox();
    Select(dlg, {0});
    Click(dlg, IDC_MP_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return refused->seen && dlg->GetState() == CZodovDlgMP::kReady; }));
    EXPECT_EQ(refused->text, u"Résultat de test actuellement utilisé, échec de la suppression!");
    EXPECT_EQ(RequestsOf(MPLIST_CMD_DELETE).size(), 3u);
    store.Update([](testersim::ProtocolStore& s) { s.faults = {}; });

    // The unchanged name is taken: nothing is sent.
    const size_t renamesBefore = RequestsOf(MPLIST_CMD_RENAME).size();
    Select(dlg, {0});
    std::u16string offered, counter;
    qx::testkit::OnNextModal([&](HWND input) {
        offered = qx::testkit::Text(::GetDlgItem(input, IDC_MP_INPUT_NAME));
        counter = qx::testkit::Text(::GetDlgItem(input, IDC_MP_INPUT_COUNTER));
        ::PostMessageW(input, WM_COMMAND, IDOK, 0);
    });
    auto taken = AnswerBox();
    Click(dlg, IDC_MP_RENAME);
    EXPECT_EQ(offered, u"Mesure B");
    EXPECT_EQ(counter, u"8/8") << "the name field of the entries is 8 bytes";
    EXPECT_EQ(taken->caption, u"Renommer résultat de test");
    EXPECT_EQ(taken->text, u"Le nom existe déjà dans l'ZODOV. Veuillez en choisir un autre.");
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kReady);
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(RequestsOf(MPLIST_CMD_RENAME).size(), renamesBefore);

    // A new name, cut to the name field.
    qx::testkit::OnNextModal([](HWND input) {
        ::SetDlgItemTextW(input, IDC_MP_INPUT_NAME, u"Nouveau nom");
        ::PostMessageW(input, WM_COMMAND, IDOK, 0);
    });
    Click(dlg, IDC_MP_RENAME);
    ASSERT_TRUE(WaitUntil([&] { return Items(dlg) == std::vector<std::u16string>{u"Nouveau "}; }));
    auto renames = RequestsOf(MPLIST_CMD_RENAME);
    ASSERT_EQ(renames.size(), renamesBefore + 1);
    EXPECT_EQ(NumberOf(renames.back()), 12);
    EXPECT_EQ(std::string(renames.back().begin() + 8, renames.back().begin() + 17),
              std::string("Nouveau \0", 9))
        << "cut to the 8 bytes of the name field";

    // A refused rename.
    store.Update([](testersim::ProtocolStore& s) { s.faults.refuseRename = 1; });
    qx::testkit::OnNextModal([](HWND input) {
        ::SetDlgItemTextW(input, IDC_MP_INPUT_NAME, u"Autre");
        ::PostMessageW(input, WM_COMMAND, IDOK, 0);
    });
    auto renameRefused = AnswerBox();
    Click(dlg, IDC_MP_RENAME);
    ASSERT_TRUE(WaitUntil([&] { return renameRefused->seen && dlg->GetState() == CZodovDlgMP::kReady; }));
    EXPECT_EQ(renameRefused->text, u"Résultat de test actuellement utilisé, impossible de le renommer!");
}

TEST_F(MpListTest, TheSequenceNumberWraps) {
    store.faults.silent = true;
    CZodovDlgMP* dlg = StartTester(false);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(store.WaitRequests(1, 5000));
    EXPECT_EQ(store.Requests()[0][4], 1) << "the first request";
    // Up to 254 without looking (a burst may outrun the link), then one
    // request at a time across the wrap.
    while (dlg->Sequence() != 254)
        dlg->SendMessage(WM_MPLIST_REQUEST);
    WaitUntil([] { return false; }, 1000);
    std::vector<uint8_t> seen;
    for (int i = 0; i < 4; ++i) {
        const size_t before = store.Requests().size();
        dlg->SendMessage(WM_MPLIST_REQUEST);
        ASSERT_TRUE(WaitUntil([&] { return store.Requests().size() > before; }, 5000));
        seen.push_back(store.Requests().back()[4]);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{254, 255, 0, 1}));
}

TEST_F(MpListTest, WithRemoteSignalsShownTheListWorksAndTheRepliesAreStored) {
    PutDword(startup_test::kVersionKey, u"ShowRemSignals", 1);
    StoreProtocols(2);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Items(dlg), (std::vector<std::u16string>{u"Mesure A", u"Mesure B"}));
    ASSERT_TRUE(WaitUntil([&] { return CountType(DocRecords(doc_), STRACE_REMOTE) == 2; }));
}

TEST_F(MpListTest, HostileRepliesAndASilentTester) {
    StoreProtocols(1);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    const Bytes good = [] {
        testersim::TesterSim unused;
        testersim::ProtocolStore s(unused);
        testersim::StoredProtocol p;
        testersim::StoredProtocol::FromHmp(protocol_files::Protocol(6, "X"), "Entier", 1, &p);
        s.protocols.push_back(p);
        return s.ListReplies(0)[0].data;
    }();
    // Every cut of an entry; none is taken, the list stays.
    for (size_t len = 0; len < good.size(); ++len)
        sim.SendRecord(STRACE_REMOTE, Bytes(good.begin(), good.begin() + long(len)));
    // Layout 3 changes the count and stores nothing.
    Bytes layout3 = good;
    layout3[6] = 3;
    layout3[9] = 7;
    sim.SendRecord(STRACE_REMOTE, layout3);
    sim.SendRecord(STRACE_REMOTE, {0, 0x8A, 0, 0, 1, 4, 0xFF, 0xFF, 1}); // a rename answer out of turn
    ASSERT_TRUE(sim.WaitAcknowledged(5000));
    ASSERT_TRUE(
        WaitUntil([&] { return qx::testkit::Text(::GetDlgItem(dlg->m_hWnd, IDC_MP_COUNT)) == u"7/50"; }));
    EXPECT_EQ(Items(dlg), std::vector<std::u16string>{u"Mesure A"});
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kReady);

    // A name length of 200: cut to its field.
    store.Update([](testersim::ProtocolStore& s) { s.faults.nameLength = 200; });
    dlg->PostMessage(WM_MPLIST_REQUEST);
    ASSERT_TRUE(WaitUntil([&] { return Items(dlg).size() == 1 && Items(dlg)[0].size() == 135; }));
    EXPECT_EQ(dlg->NameFieldSize(), 200);
    // Count 0: the list empties.
    store.Update([](testersim::ProtocolStore& s) {
        s.faults = {};
        s.protocols.clear();
    });
    dlg->PostMessage(WM_MPLIST_REQUEST);
    ASSERT_TRUE(WaitUntil([&] { return Items(dlg).empty(); }));
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(dlg->m_hWnd, IDC_MP_COUNT)), u"0/50");
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kReady);

    // A tester that goes silent: the download gives up after the time-out,
    // says so and asks for the list again.
    StoreProtocols(1);
    dlg->PostMessage(WM_MPLIST_REQUEST);
    ASSERT_TRUE(WaitUntil([&] { return Items(dlg).size() == 1; }));
    CZodovDlgMP::SetReplyTimeout(400);
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = true; });
    const size_t lists = RequestsOf(MPLIST_CMD_LIST).size();
    auto box = AnswerBox();
    Select(dlg, {0});
    Click(dlg, IDC_MP_LOAD_SHOW);
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kShowing);
    EXPECT_FALSE(Enabled(dlg, IDC_MP_LIST));
    ASSERT_TRUE(WaitUntil([&] { return box->seen; }, 5000));
    EXPECT_EQ(box->text,
              u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV.");
    EXPECT_EQ(dlg->GetState(), CZodovDlgMP::kReady);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(MPLIST_CMD_LIST).size() == lists + 1; }));
    WaitUntil([] { return false; }, 600);
    EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "a ready dialog waits for nothing";
}

using test_watchdog::Watchdog;

TEST_F(MpListTest, RequestsGoOutWhileAProtocolStreams) {
    Watchdog watchdog(90);
    StoreProtocols(3);
    // A long protocol (many frames) that the tester sends before every
    // answer: the PC's requests go out while its blocks arrive.
    testersim::StoredProtocol big;
    ASSERT_TRUE(
        testersim::StoredProtocol::FromHmp(protocol_files::Protocol(5, "Stream", 30000), "Stream", 99, &big));
    store.protocols.push_back(big);
    store.faults.streamFirst = 99;
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Items(dlg).size(), 4u);
    Select(dlg, {0, 1, 2});
    auto told = AnswerBox();
    Click(dlg, IDC_MP_LOAD_SAVE);
    // The PC paces its requests by completed protocols, so the unasked ones
    // bring the series to its end early; it must end, and the dialog must
    // go on answering.
    ASSERT_TRUE(WaitUntil(
        [&] { return dlg->GetState() == CZodovDlgMP::kReady && RequestsOf(MPLIST_CMD_DOWNLOAD).size() == 3; },
        60000));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(hmpDir_ / "Stream.hmp"); }, 20000))
        << "the unasked protocol is taken";
    EXPECT_TRUE(fs::exists(hmpDir_ / "Proto A.hmp"));
    ASSERT_TRUE(WaitUntil([&] { return told->seen; }));
    EXPECT_NE(told->text.find(Shown("Proto A.hmp")), std::u16string::npos) << "the series' files are told";
    ASSERT_TRUE(sim.WaitAcknowledged(30000));
    store.Update([](testersim::ProtocolStore& s) {
        s.faults = {};
        s.protocols.resize(1);
    });
    dlg->PostMessage(WM_MPLIST_REQUEST);
    ASSERT_TRUE(WaitUntil([&] { return Items(dlg).size() == 1; }, 10000));
}

// A saving series that ends early, after two of five protocols were saved:
// the tester leaves, refuses the next download, or goes silent. Whatever
// ends it, the user is told the files it wrote.
enum class Ending { TesterLeaves, Refusal, TimeOut };

class SeriesCutShortTest : public MpListTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(SeriesCutShortTest, TellsTheFilesItWrote) {
    StoreProtocols(5);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    if (GetParam() == Ending::TimeOut) CZodovDlgMP::SetReplyTimeout(400);
    std::atomic<bool> cut{false};
    int downloads = 0;
    store.Update([&](testersim::ProtocolStore& s) {
        s.onRequest = [&](const Bytes& r) {
            if (r[5] != MPLIST_CMD_DOWNLOAD || ++downloads != 3) return;
            // Inside the store's lock: its faults change for this request.
            if (GetParam() == Ending::Refusal)
                store.faults.refuseDownload = 7;
            else
                store.faults.silent = true;
            cut = true;
        };
    });
    // The failure is told first (the tester's leaving included), then the
    // files.
    std::shared_ptr<qx::testkit::MessageBoxSeen> reason = AnswerBox();
    auto told = AnswerBox();
    Click(dlg, IDC_MP_MARK_ALL);
    Click(dlg, IDC_MP_LOAD_SAVE);
    ASSERT_TRUE(WaitUntil([&] { return cut.load(); }, 30000));
    if (GetParam() == Ending::TesterLeaves) {
        sim.Close();
        qx::RemoveComPort(kCom);
    }
    ASSERT_TRUE(WaitUntil([&] { return told->seen; }, 30000));
    EXPECT_EQ(told->caption, u"Récevoir résultats de test");
    EXPECT_EQ(told->text,
              u"Résultats de tests sauvegardés:\n" + Shown("Proto A.hmp") + u"\n" + Shown("Proto B.hmp"));
    if (reason) {
        EXPECT_EQ(reason->text,
                  u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV.");
    }
    for (const char* name : {"Proto A.hmp", "Proto B.hmp"}) {
        SCOPED_TRACE(name);
        const size_t i = size_t(name[6] - 'A');
        EXPECT_EQ(protocol_files::TesterRecords(protocol_files::ReadFile(hmpDir_ / name)),
                  protocol_files::TesterRecords(store.protocols[i].image))
            << "written whole";
    }
    EXPECT_EQ(FilesIn(hmpDir_, ".hmp").size(), 2u);
    if (GetParam() == Ending::TesterLeaves) {
        CMainFrame* frame = CMainFrame::Instance();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_nDownloadMode, frame->m_nDefaultDownloadMode) << "a later protocol is not saved";
    }
    store.Update([](testersim::ProtocolStore& s) { s.onRequest = nullptr; });
}

INSTANTIATE_TEST_SUITE_P(Endings, SeriesCutShortTest,
                         ::testing::Values(Ending::TesterLeaves, Ending::Refusal, Ending::TimeOut),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             switch (info.param) {
                             case Ending::TesterLeaves:
                                 return "TesterLeaves";
                             case Ending::Refusal:
                                 return "Refusal";
                             case Ending::TimeOut:
                                 return "TimeOut";
                             }
                             return "Other";
                         });

} // namespace
} // namespace mplist_test

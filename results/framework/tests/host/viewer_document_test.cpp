// Result documents fed with received frames as the host does, auto-saved
// under names from the tester, saved with the edited customer lines, and
// opened from files of every kind.
#include "viewer_host.h"

#include "measprot.h"
#include "mpresource.h"
#include "testkit/testkit.h"
#include "win/shown_path.h"

#include <cstring>

namespace viewerhost {
namespace {

// Drives result documents through receiving, saving, exporting and closing, and checks what is
// left in the document, its view and the folder. Each test calls StartHost first, then gets a
// document from NewDocument or OpenDocument. The small builders below make the bytes of records
// and frames, which Receive hands to the document; its answer is 0 for a refused frame, 1 for one
// taken with more to come and 2 for the one that completes the protocol. A readable protocol sits
// in m_pContainer, while one in an older layout stays in m_pProtocol until it can be converted.
// Tests that look at files write to or read from the temporary folders.
constexpr DWORD kTester = 0x01020304;

// The body of record 15, which ties the frames of one protocol together. The sequence counts up
// from the start frame, and more is 1 while frames follow and 0 in the last, so (1, 0, 1), (1, 1,
// 1), (1, 2, 0) is one protocol in three frames. The leading 15 is part of the body here; in the
// older layout these four bytes stand in the frame without a record head, and the 15 is then the
// record's own first byte.
Bytes Identity(BYTE transfer, BYTE sequence, BYTE more) {
    return {15, transfer, sequence, more};
}

// Version 6: the start frame holds four bytes before the first record.
Bytes StartV6(const Bytes& records) {
    // 0xFD marks a start frame and 0xFE a continuation; the first byte of the content selects the
    // version.
    return Frame(0xFD, Join({{6, 0, 0, 0}, records}));
}
// Version 5: and two bytes behind the records.
Bytes StartV5(const Bytes& records) {
    // The two 0xEE bytes must not be read as a record, so the shortest version 5 start frame has
    // six bytes: four before the records and two behind.
    return Frame(0xFD, Join({{5, 0, 0, 0}, records, {0xEE, 0xEE}}));
}

// The name field is 25 bytes wide and padded with blanks, without a terminating zero. A longer
// name is cut at 25, and a shorter one such as "Site 12" is followed by 18 blanks, which must not
// end up in the file name.
Bytes NameRecordV6(const char* name) {
    Bytes body(25, ' ');
    std::memcpy(body.data(), name, std::min<size_t>(std::strlen(name), 25));
    return RecV6(153, 0, body);
}

// Walks the container in stored order: NextRecord(nullptr) gives the first record and null ends
// the walk. A null container gives an empty list.
std::vector<WORD> RecordTypes(const CHmp5* c) {
    std::vector<WORD> types;
    for (const BYTE* p = c ? c->NextRecord(nullptr) : nullptr; p; p = c->NextRecord(p))
        types.push_back(WORD(reinterpret_cast<const tagMpRecord*>(p)->wType));
    return types;
}

TEST_F(ViewerHost, ReceivedFramesOfEveryTransferKind) {
    StartHost();
    // One row is one fresh document: the frames are sent in order, and results holds the answer
    // expected for each. The kind is the container's version and is compared only when the last
    // answer is 2, so in the refused rows it has no effect. The older layout arrives as version 4
    // but is expected as 5, because completing it converts it.
    struct Case {
        const char* what;
        std::vector<Bytes> frames;
        std::vector<int> results;
        int kind;
        std::vector<WORD> extraTypes; // records beyond the ones the document writes itself
    } cases[] = {
        {"version 6 in two frames",
         {StartV6(Join({RecV6(3, 0, {1, 2}), RecV6(15, 0, Identity(1, 0, 1))})),
          Frame(0xFE, Join({RecV6(5, 0, {3}), RecV6(15, 0, Identity(1, 1, 0))}))},
         {1, 2},
         6,
         {3, 5}},
        {"version 5, trailing bytes left out",
         {StartV5(Join({RecV5(3, {1, 2}), RecV5(15, Identity(1, 0, 0))}))},
         {2},
         5,
         {3}},
        {"older layout, converted when complete",
         {Frame(0xFD, Join({{4, 2, 0, 0}, Bytes{3, 0x31, 0x31, 0x31, 0x31}, Identity(9, 1, 1)})),
          Frame(0xFE, Join({Bytes{5, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51},
                            Identity(9, 2, 0)}))},
         {1, 2},
         5,
         {}},
        {"continuation first", {Frame(0xFE, RecV6(3, 0, {1}))}, {0}, 0, {}},
        {"sub-type 7", {Frame(0xFD, {7, 0, 0, 0, 1, 2})}, {0}, 0, {}},
        {"other frame kind", {Frame(0xFC, {6, 0, 0, 0})}, {0}, 0, {}},
        {"empty frame", {Frame(0xFD, {})}, {0}, 0, {}},
        {"version 6 start frame shorter than its four bytes", {Frame(0xFD, {6, 0, 0})}, {0}, 6, {}},
        {"version 5 start frame shorter than its six bytes", {Frame(0xFD, {5, 0, 0, 0, 1})}, {0}, 5, {}},
    };
    for (const Case& c : cases) {
        CMeasProtDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr) << c.what;
        std::vector<int> results;
        for (const Bytes& f : c.frames)
            results.push_back(Receive(doc, kTester, f, 0));
        EXPECT_EQ(results, c.results) << c.what;
        // The last answer decides which set of checks applies: a 2 must leave a finished
        // container, a 0 must leave nothing behind.
        const bool complete = !c.results.empty() && c.results.back() == 2;
        EXPECT_EQ(doc->m_pContainer != nullptr, complete || c.results.back() == 1) << c.what;
        if (complete) {
            EXPECT_EQ(doc->m_pContainer->GetVersion(), c.kind) << c.what;
            // Once complete, the protocol lives in the container alone, also for the older layout,
            // which was held in m_pProtocol while its frames came in.
            EXPECT_EQ(doc->m_pProtocol, nullptr) << c.what;
            EXPECT_FALSE(doc->AcceptsBlock(kTester, c.frames[0].data())) << c.what;
            EXPECT_EQ(Receive(doc, kTester, c.frames[0], 0), 0)
                << c.what << ": a complete protocol takes no more";
            EXPECT_TRUE(doc->IsModified());
            // Only the presence of the sent types is checked, since the document adds records of
            // its own and their number and order are not fixed here.
            std::vector<WORD> types = RecordTypes(doc->m_pContainer);
            for (WORD t : c.extraTypes)
                EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << c.what << " type " << t;
        } else {
            EXPECT_EQ(doc->m_pContainer, nullptr) << c.what;
            // A refused frame must not bind or spoil the document: it still takes a block from
            // this tester, even after a start frame that named a version but was too short.
            EXPECT_TRUE(doc->AcceptsBlock(kTester, c.frames[0].data())) << c.what;
        }
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
}

TEST_F(ViewerHost, ReceivedProtocolCarriesTheInstallerLinesAndEmptyCustomerLines) {
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_astrInstaller[0] = u"Quorix Service";
    doc->m_astrInstaller[3] = u"Line four";
    ASSERT_EQ(Receive(doc, kTester, StartV6(RecV6(15, 0, Identity(1, 0, 0))), 0), 2);
    CMeasProtView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_astrInstaller[0], CString(u"Quorix Service"));
    EXPECT_EQ(view->m_astrInstaller[3], CString(u"Line four"));
    EXPECT_TRUE(view->m_astrCustomer[0].IsEmpty());
}

// Compares the tester's number with the second-highest byte left out: 0x01FF0304 matches
// 0x01020304, while a change in the lowest byte (0x01020305) or the highest (0x02020304) makes it
// another tester.
TEST_F(ViewerHost, ADocumentKeepsToTheFirstTesterWhateverByteTwoSays) {
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    const Bytes first = StartV6(RecV6(15, 0, Identity(1, 0, 1)));
    const Bytes next = Frame(0xFE, RecV6(15, 0, Identity(1, 1, 1)));
    ASSERT_EQ(Receive(doc, kTester, first, 0), 1);
    EXPECT_EQ(Receive(doc, 0x01FF0304, next, 0), 1) << "byte 2 marks a time slot only";
    EXPECT_EQ(Receive(doc, 0x01020305, next, 0), 0) << "another tester";
    EXPECT_EQ(Receive(doc, 0x02020304, next, 0), 0) << "another tester";
    // The number kept is that of the start frame; the later frame with 0xFF in its place does not
    // overwrite it.
    EXPECT_EQ(doc->m_dwDeviceId, kTester);
}

// A document takes the blocks of one protocol of one tester: not another
// tester's, none once the protocol is complete, none once its download was
// told failed, and none into a protocol read from a file.
TEST_F(ViewerHost, ADocumentTakesOneProtocolOfOneTester) {
    // The three frames carry the sequences 0, 1 and 2, and only the last says that no more follow.
    // It is held back so that the transfer is still open when it is ended.
    StartHost();
    const Bytes first = StartV6(RecV6(15, 0, Identity(1, 0, 1)));
    const Bytes next = Frame(0xFE, RecV6(15, 0, Identity(1, 1, 1)));
    const Bytes last = Frame(0xFE, RecV6(15, 0, Identity(1, 2, 0)));
    constexpr DWORD kOther = 0x01020305, kSameBut2 = 0x01FF0304;

    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->AcceptsBlock(kOther, first.data())) << "a new document takes any tester's";
    // EndTransfer returns true only when it ends a running transfer of that tester. It returns
    // false before the first frame, for another tester and after completion, and in those cases
    // leaves IsTransferEnded false.
    EXPECT_FALSE(doc->EndTransfer(kTester)) << "nothing under way";
    ASSERT_EQ(Receive(doc, kTester, first, 0), 1);
    EXPECT_TRUE(doc->AcceptsBlock(kTester, next.data()));
    EXPECT_TRUE(doc->AcceptsBlock(kSameBut2, next.data())) << "byte 2 marks a time slot only";
    EXPECT_FALSE(doc->AcceptsBlock(kOther, first.data())) << "another tester's protocol goes elsewhere";
    EXPECT_FALSE(doc->EndTransfer(kOther));
    EXPECT_FALSE(doc->IsTransferEnded());
    ASSERT_EQ(Receive(doc, kTester, next, 0), 1);

    // The download failed: nothing more, not even the rest of the protocol.
    EXPECT_TRUE(doc->EndTransfer(kSameBut2));
    EXPECT_TRUE(doc->IsTransferEnded());
    EXPECT_FALSE(doc->AcceptsBlock(kTester, last.data()));
    EXPECT_FALSE(doc->AcceptsBlock(kOther, first.data()));
    EXPECT_EQ(Receive(doc, kTester, last, 0), 0);
    // Ending the transfer keeps the container with what had arrived, but its state must not become
    // complete, even though the frame that would have finished it was offered.
    EXPECT_NE(doc->m_pContainer->GetState(), CHmp5::STATE_COMPLETE);
    doc->OnCloseDocument();

    // A complete protocol is not ended.
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Receive(doc, kTester, StartV6(RecV6(15, 0, Identity(1, 0, 0))), 0), 2);
    EXPECT_FALSE(doc->EndTransfer(kTester));
    EXPECT_FALSE(doc->IsTransferEnded());
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();

    // An older-layout file whose layout has no container form stays an
    // older protocol, never complete.
    Bytes old(320, 0);
    // The image starts with version 3, behind 320 bytes for the address lines. Version 4 is
    // converted on opening, as FilesOfEveryKindOpen checks, but this one has no such conversion,
    // so the container stays null and m_pProtocol holds it.
    const Bytes image = Join({{3, 2, 1, 1}, Bytes(200, 0)});
    old.insert(old.end(), image.begin(), image.end());
    WriteFile(tmp / "layout3.hmp", old);
    doc = OpenDocument(tmp / "layout3.hmp");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_pContainer, nullptr);
    ASSERT_NE(doc->m_pProtocol, nullptr);
    EXPECT_FALSE(doc->AcceptsBlock(kTester, first.data())) << "a file's protocol takes no tester's";
    doc->OnCloseDocument();
}

// A download that fails while its window's print or export dialog is up:
// the host's close of the ended window waits for the dialog, and the
// window goes once the dialog is done.
TEST_F(ViewerHost, AFailedDownloadsWindowWaitsForItsDialogs) {
    StartHost();
    for (const UINT command : {UINT(ID_FILE_PRINT), UINT(ID_MP_EXPORT_CSV)}) {
        SCOPED_TRACE(command == ID_FILE_PRINT ? "print dialog" : "export dialog");
        CMeasProtDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        // The start frame says more follow, so the transfer is under way and EndTransfer has
        // something to end.
        ASSERT_EQ(Receive(doc, kTester, StartV6(RecV6(15, 0, Identity(1, 0, 1))), 0), 1);
        CMeasProtView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        bool dialogShown = false, windowStayed = false;
        // The hook must be set before the command is sent: SendMessage returns only when the modal
        // dialog has closed, so everything that happens during the dialog has to run in here.
        qx::testkit::OnNextModal([&](HWND dlg) {
            dialogShown = true;
            // The host ends the download and closes the ended windows, from
            // a message this dialog's loop takes.
            EXPECT_TRUE(doc->EndTransfer(kTester));
            doc->OnCloseDocument();
            // Taken right after the close request and while the dialog is still open. Window, view
            // and document must all be alive, because the command handler further up the stack
            // still uses them when the dialog returns.
            windowStayed = ::IsWindow(view->GetSafeHwnd()) && ViewOf(doc) == view;
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
        });
        view->SendMessage(WM_COMMAND, command);
        EXPECT_TRUE(dialogShown);
        EXPECT_TRUE(windowStayed) << "the window waited for its dialog";
        // The close that was put off is carried out from the message loop, so the messages have to
        // be pumped before the template's list is checked. From here on doc and view are no longer
        // valid.
        qx::testkit::Pump();
        EXPECT_EQ(resultTemplate->GetFirstDocPosition(), nullptr) << "and went after it";
    }
    EXPECT_TRUE(qx::testkit::TakeProblems().empty());
}

TEST_F(ViewerHost, ModeTwoSavesUnderTheTestersNameWithoutShowingAndModeThreeShowsToo) {
    StartHost();
    // The name comes from the tester, so it must not choose the folder: separators and control
    // characters are dropped, "a/b/c" becomes "abc", and "..\x" ends as "x" inside the result
    // folder. A name with nothing usable left, such as blanks or "..", falls back to AutoSave.
    const struct {
        int mode;
        const char* name;
        const char* file;
        bool shown;
    } cases[] = {
        {2, "Site 12", "Site 12.hmp", false},
        {3, "Site 13", "Site 13.hmp", true},
        {2, "..\\x", "x.hmp", false},
        {2, "a/b/c", "abc.hmp", false},
        {2, "                         ", "AutoSave.hmp", false},
        {2, "..", "AutoSave.hmp", false},
        {2, "name\x01\x1f", "name.hmp", false},
    };
    for (const auto& c : cases) {
        CMeasProtDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        const Bytes frame = StartV6(Join({NameRecordV6(c.name), RecV6(15, 0, Identity(1, 0, 0))}));
        EXPECT_EQ(Receive(doc, kTester, frame, c.mode), 2) << c.name;
        const std::filesystem::path saved = hmpDir / c.file;
        EXPECT_TRUE(std::filesystem::exists(saved)) << c.name;
        // Lists the whole folder, so a stray file or one under another name is noticed too. This
        // count relies on the previous case having removed its files.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(hmpDir))
            files.push_back(entry.path());
        // Mode 3 writes the CSV export beside it; nothing else is written.
        const std::filesystem::path csv = std::filesystem::path(saved).replace_extension(".csv");
        EXPECT_EQ(std::filesystem::exists(csv), c.mode == 3) << c.name;
        EXPECT_EQ(files.size(), c.mode == 3 ? 2u : 1u) << c.name;
        // Shown: the tabs were built, so "Testprotocol is created..." went.
        EXPECT_EQ(!ViewOf(doc)->m_wndCreated.IsWindowVisible(), c.shown) << c.name;
        // The saved file opens as the same protocol.
        CHmp5 check;
        EXPECT_TRUE(check.LoadFromFile(CStringA(CString(saved.u16string().c_str()))));
        EXPECT_EQ(check.FindRecord(153, 0) != nullptr, true) << c.name;
        // Two cases save as AutoSave.hmp, so a file left over would make the second pass without
        // saving. Removing the CSV is no error in mode 2, where there is none.
        std::filesystem::remove(saved);
        std::filesystem::remove(csv);
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
}

// Whether a file holds the UTF-16LE text.
bool HoldsUtf16(const std::filesystem::path& path, const char16_t* text) {
    const Bytes bytes = ReadFile(path);
    // Reads the bytes as 16-bit units in the machine's own order; an odd last byte is left out by
    // the division.
    const std::u16string content(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    return content.find(text) != std::u16string::npos;
}

TEST_F(ViewerHost, ExportCsvPicksThePathByMode) {
    StartHost();
    // Mode 1 takes the name from record 153 and writes to the result folder, mode 2 writes beside
    // the opened file under that file's name, and mode 3 uses the path handed in. The expected
    // paths are relative to the temporary folder.
    const struct {
        const char* file;
        BYTE mode;
        const char* given;
        std::filesystem::path expected;
    } cases[] = {
        {"a.hmp", 1, "", "Hmp/Site.csv"},
        {"b.hmp", 2, "", "b.csv"},
        {"C.HMP", 2, "", "C.HMP.csv"}, // only ".hmp" is taken off
        {"d.hmp", 3, "out/given.csv", "out/given.csv"},
    };
    std::filesystem::create_directories(tmp / "out");
    for (const auto& c : cases) {
        // The file is given a name record that differs from its file name, so "Site.csv" and
        // "b.csv" show which of the two was used.
        WriteFile(tmp / c.file, HmpFile(6, {NameRecordV6("Site"), RecV6(265, 0, Bytes(256, 0))}));
        CMeasProtDoc* doc = OpenDocument(tmp / c.file);
        ASSERT_NE(doc, nullptr) << c.file;
        CSetDocument* base = doc;
        base->ExportCsv(c.mode, CString((tmp / c.given).u16string().c_str()));
        EXPECT_TRUE(HoldsUtf16(tmp / c.expected, u"Customer:;")) << c.file;
        doc->OnCloseDocument();
    }
}

// A protocol without a device record and with gaps in its addresses: the
// header lines keep every field's column.
TEST_F(ViewerHost, ExportCsvHeaderKeepsEmptyFields) {
    StartHost();
    // Four lines of 64 bytes each, filled with zeros, so the copies below need no terminator of
    // their own.
    Bytes customer(256, 0);
    // The octal escape ends after three digits. Written in hex, the "e" that follows would be read
    // as another digit of the escape.
    const char* lines[4] = {"Kunde A", "Stra\337e 1", "", "xxx"}; // code page 1252
    for (int i = 0; i < 4; ++i)
        std::memcpy(customer.data() + 64 * i, lines[i], std::strlen(lines[i]));
    // After the first byte come minute, hour, day, month and the year with its low byte first:
    // 0xE7, 0x07 is 0x07E7, which is 2023.
    const Bytes date = {0, 7, 13, 24, 12, 0xE7, 0x07}; // 24.12.2023 13:07
    WriteFile(tmp / "gaps.hmp",
              HmpFile(6, {RecV6(9, 0, date), RecV6(265, 0, customer), RecV6(266, 0, Bytes(256, 0))}));
    CMeasProtDoc* doc = OpenDocument(tmp / "gaps.hmp");
    ASSERT_NE(doc, nullptr);
    CSetDocument* base = doc;
    base->ExportCsv(3, CString((tmp / "gaps.csv").u16string().c_str()));
    doc->OnCloseDocument();
    const Bytes bytes = ReadFile(tmp / "gaps.csv");
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    // Takes the text up to and including the first blank line, which ends the header. Without a
    // blank line, npos + 2 wraps to 1 and the comparison fails. Every field is followed by a
    // semicolon even when empty, so the missing third address line gives ";;" and "xxx" stays in
    // the fourth column. The text also has to start with the first field, without a byte order
    // mark.
    EXPECT_EQ(text.substr(0, text.find(u"\n\n") + 2),
              u";Serial number:;;Firmware:;;Date:;24.12.2023;Time:;13:07;\n"
              u"Customer:;Kunde A;Stra\u00DFe 1;;xxx;\n"
              u"Installer:;;;;;\n\n");
}

// The extension is the caller's and the name is the protocol's. With no protocol yet there is no
// name record and the fallback is used; after the frame, "Cabinet 4" is used without its padding
// blanks.
TEST_F(ViewerHost, AutoSaveNameWithoutNameRecordIsAutoSave) {
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CSetDocument* base = doc;
    const CString dir(hmpDir.u16string().c_str());
    EXPECT_EQ(base->GetAutoSaveName(u".hmp"), dir + u"\\AutoSave.hmp");
    ASSERT_EQ(
        Receive(doc, kTester, StartV6(Join({NameRecordV6("Cabinet 4"), RecV6(15, 0, Identity(1, 0, 0))})), 0),
        2);
    EXPECT_EQ(base->GetAutoSaveName(u".csv"), dir + u"\\Cabinet 4.csv");
}

TEST_F(ViewerHost, SavingWritesTheEditedCustomerLinesIntoTheFile) {
    StartHost();
    const std::filesystem::path path = tmp / "site.hmp";
    WriteFile(path, HmpFile(6, {RecV6(265, 0, Bytes(256, 0)), RecV6(3, 0, {1, 2, 3})}));
    CMeasProtDoc* doc = OpenDocument(path);
    ASSERT_NE(doc, nullptr);
    CMeasProtView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(IDC_MP_CUSTOMER1, u"Mr. Smith");
    view->SetDlgItemText(IDC_MP_CUSTOMER3, u"Main Street 1");
    EXPECT_TRUE(doc->IsModified()) << "editing a customer line marks the document";
    ASSERT_TRUE(doc->OnSaveDocument(CString(path.u16string().c_str())));

    // Loads the file into a container of its own, so what is compared is what reached the disk and
    // not the document's memory.
    CHmp5 saved;
    ASSERT_TRUE(saved.LoadFromFile(CStringA(CString(path.u16string().c_str()))));
    const BYTE* record = saved.FindRecord(265, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 6), "Mr. Smith");
    // The text starts 6 bytes into the record and each line takes 64, so the third line is at 6 +
    // 2 * 64 = 134. The second, left empty, must not let the third move up.
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 6 + 2 * 64), "Main Street 1");
}

// The view writes the customer address while its pages point into the
// records (printing does it on every page): in a file that holds none, that
// write must not move the records. Opening does not mark the document.
TEST_F(ViewerHost, CommittingTheCustomerLinesLeavesTheRecordsWhereThePagesSeeThem) {
    StartHost();
    const std::filesystem::path path = tmp / "bare.hmp";
    WriteFile(path, HmpFile(6, {RecV6(3, 0, {1, 2, 3}), RecV6(3, 1, {4, 5, 6})}));
    CMeasProtDoc* doc = OpenDocument(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->m_pContainer, nullptr);
    EXPECT_FALSE(doc->IsModified());
    // These pointers are kept to compare addresses, not contents: a commit that rebuilt or
    // enlarged the record memory could leave equal records elsewhere, while the pages would still
    // point to the old place.
    const BYTE* first = doc->m_pContainer->FindRecord(3, 0);
    const BYTE* second = doc->m_pContainer->FindRecord(3, 1);
    ASSERT_NE(first, nullptr);
    CMeasProtView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(IDC_MP_CUSTOMER1, u"Mr. Smith");
    view->SendMessage(WM_MP_COMMIT);
    EXPECT_EQ(doc->m_pContainer->FindRecord(3, 0), first);
    EXPECT_EQ(doc->m_pContainer->FindRecord(3, 1), second);
    // The file held no record 265, yet the line must be found in one after the commit, with the
    // two records above still at their old addresses.
    const BYTE* address = doc->m_pContainer->FindRecord(265, 0);
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(address + 6), "Mr. Smith");
}

TEST_F(ViewerHost, FilesOfEveryKindOpen) {
    StartHost();
    // An older-layout file: customer and installer lines, then a version-4
    // image.
    Bytes old(320, 0);
    std::memcpy(old.data(), "Old customer", 12);
    const Bytes image = Join({{4, 2, 0, 0}, Bytes{3, 0x31, 0x31, 0x31, 0x31}});
    old.insert(old.end(), image.begin(), image.end());

    // The older file must come out as a version 5 container, the same result as for a received
    // older protocol, although its image holds no identity record.
    const struct {
        const char* file;
        Bytes bytes;
        bool container;
        int version;
    } cases[] = {
        {"v6.hmp", HmpFile(6, {RecV6(3, 0, {1})}), true, 6},
        {"v5.hmp", HmpFile(5, {RecV5(3, {1})}), true, 5},
        {"old.hmp", old, true, 5},
    };
    for (const auto& c : cases) {
        WriteFile(tmp / c.file, c.bytes);
        CMeasProtDoc* doc = OpenDocument(tmp / c.file);
        ASSERT_NE(doc, nullptr) << c.file;
        EXPECT_EQ(doc->m_pContainer != nullptr, c.container) << c.file;
        if (c.container) {
            EXPECT_EQ(doc->m_pContainer->GetVersion(), c.version) << c.file;
        }
        doc->OnCloseDocument();
    }
}

// Files that are no protocol, or a damaged one: each is told with its path
// and what is wrong, and no document or window stays open.
TEST_F(ViewerHost, DamagedProtocolFilesAreToldAndNotOpened) {
    StartHost();
    // The sound file from which most damaged ones are made by a single change, so each message can
    // be traced to that change.
    const Bytes whole = HmpFile(6, {RecV6(3, 0, {1, 2, 3}), RecV6(5, 0, {4, 5, 6}), RecV6(7, 0, {8})});
    // The second record's length reaches past the body (the body length
    // stays right).
    Bytes pastEnd = whole;
    // The records begin after 42 + 4 + 25 + 2 = 73 bytes; adding the size of the first record
    // gives the first byte of the second, where its length starts. These numbers must follow any
    // change in what HmpFile writes.
    const size_t second = 42 + 4 + 25 + 2 + RecV6(3, 0, {1, 2, 3}).size();
    pastEnd[second] = 0xF0;
    Bytes otherLayout = whole;
    otherLayout[2 + 2] = 9; // layout 9 in the version's high half
    Bytes otherName = whole;
    otherName[10] = 'X'; // '*' with another type name: read as an older layout
    const std::string text = "Customer;Line;Result\nMr. Smith;12;ok\n";
    // Each why is only a part of the message, which also names the file. Records are counted from
    // 1 in it, so the damaged second one is "record 2".
    const struct {
        const char* file;
        Bytes bytes;
        const char16_t* why;
    } cases[] = {
        {"text.hmp", Bytes(text.begin(), text.end()), u"is not a measurement protocol"},
        {"long text.hmp", Bytes(4000, 'x'), u"is not a measurement protocol"},
        {"other name.hmp", otherName, u"is not a measurement protocol"},
        {"address lines only.hmp", Bytes(320, 'a'), u"is not a measurement protocol"},
        {"empty.hmp", {}, u"This file is empty"},
        {"cut.hmp", Bytes(whole.begin(), whole.end() - 5), u"is cut short"},
        {"header only.hmp", Bytes(whole.begin(), whole.begin() + 44), u"is cut short"},
        {"other layout.hmp", otherLayout, u"names a layout this program does not read"},
        {"past end.hmp", pastEnd, u"its record 2 runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(tmp / c.file, c.bytes);
        qx::testkit::MessageBoxSeen seen;
        // The answer must be prepared before opening, because the message box is modal and
        // OpenDocument would not return until it is closed.
        qx::testkit::AnswerMessageBox(IDOK, &seen);
        EXPECT_EQ(OpenDocument(tmp / c.file), nullptr);
        EXPECT_TRUE(seen.seen);
        EXPECT_NE(seen.text.find(qx::ShownPath((tmp / c.file).u16string())), std::u16string::npos)
            << CStringA(CString(seen.text.c_str())).GetString();
        EXPECT_NE(seen.text.find(c.why), std::u16string::npos)
            << CStringA(CString(seen.text.c_str())).GetString();
        // Both are checked because a failed opening could leave a document in the template's list
        // or an empty child window in the frame.
        EXPECT_EQ(resultTemplate->GetFirstDocPosition(), nullptr);
        EXPECT_EQ(frame->MDIGetActive(), nullptr);
        EXPECT_TRUE(qx::testkit::TakeProblems().empty());
    }
    // The whole file opens.
    WriteFile(tmp / "whole.hmp", whole);
    // Shows that the unchanged bytes are accepted with all three records, so the refusals above
    // come from the damage and not from the way the file was built.
    CMeasProtDoc* doc = OpenDocument(tmp / "whole.hmp");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->m_pContainer, nullptr);
    for (WORD type : {3, 5, 7})
        EXPECT_NE(doc->m_pContainer->FindRecord(type, 0), nullptr) << type;
    doc->OnCloseDocument();
}

// The only frame says more follow, so the older protocol has not been converted and there is no
// container to write. Saving still reports success and leaves a file of zero bytes, which on
// opening is told as empty, as in the test above.
TEST_F(ViewerHost, StoringAnOlderProtocolOnlyWritesAnEmptyFile) {
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(
        Receive(doc, kTester, Frame(0xFD, Join({{4, 2, 0, 0}, Bytes{3, 1, 1, 1, 1}, Identity(9, 1, 1)})), 0),
        1);
    ASSERT_NE(doc->m_pProtocol, nullptr);
    const std::filesystem::path path = tmp / "old-only.hmp";
    ASSERT_TRUE(doc->OnSaveDocument(CString(path.u16string().c_str())));
    EXPECT_TRUE(ReadFile(path).empty());
}

} // namespace
} // namespace viewerhost

// The "Warning" page's dump of unknown protocol parts and the "Notes" page's
// free text, through the viewer's test host.
#include "pages_host.h"

#include "measprot.h"
#include "pages/mpdiagnosticdlg.h"
#include "pages/mpinfo.h"
#include "pages/mppageresource.h"
#include "pages/mpprintpages.h"

#include <fstream>

namespace pagestest {
namespace {

using viewerhost::RecV5;
using viewerhost::RecV6;

// Reads the file as pairs of bytes, low byte first. A byte order mark stays in the text as its
// first character, an odd last byte is dropped, and a file that cannot be opened gives an empty
// string.
std::u16string Utf16File(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(BYTE(bytes[2 * i]) | (BYTE(bytes[2 * i + 1]) << 8));
    return text;
}

// Builds one expected dump line of bytes that count up from a start value, with a dash after the
// eighth. Line16(0x2A, 16) runs from 2A to 31, then the dash, then from 32 to 39.
std::u16string Line16(BYTE from, int count) {
    std::u16string line;
    for (int i = 0; i < count; ++i) {
        CString hex;
        hex.Format(u"%.2X ", BYTE(from + i));
        line += hex.GetString();
        if (i == 7) line += u"- ";
    }
    return line + u"\r\n";
}

// The page can get its bytes from two sources, a record in a container or the unrecognised rest of
// an older protocol. Tests of the first kind go through the view's tabs; the others create the
// page by hand and must supply the source before Create, which fills the dump.
class WarningPage : public PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        StartHost();
    }
    void TearDown() override {
        // The pointer is static and outlives the test, whereas the protocols used here are locals.
        // It is cleared before the host is taken down.
        CMDlgView::s_pMeasureProtocol = nullptr;
        PagesHost::TearDown();
    }
};

// At most 64 bytes are dumped, in four lines of 16. The three lengths lie below, above and exactly
// at this limit: 10 - 4 = 6 bytes, 104 - 4 = 100 and 68 - 4 = 64.
TEST_F(WarningPage, UnknownRecordsAreNamedAndDumpedSixteenBytesALine) {
    // Lengths 10, 104 (100 bytes to dump) and 68 (exactly 64).
    ASSERT_NE(Open(6, {RecV6(999, 0x0201, viewerhost::Bytes{0xA0, 0xA1, 0xA2, 0xA3}),
                       RecV6(998, 0x0100, viewerhost::Bytes(98, 0x55)),
                       RecV6(997, 0x0100, viewerhost::Bytes(62, 0x55))}),
              nullptr);
    // Each dump starts at record offset 4: the line field, then the body.
    const struct {
        int tab;
        std::u16string expected;
    } cases[] = {
        {0, u"Unknown structure detected! ID=0x03E7, Length= 10 Bytes.\r\n\r\n01 02 A0 A1 A2 A3 "},
        {1, u"Unknown structure detected! ID=0x03E6, Length= 104 Bytes.\r\n\r\n"},
        {2, u"Unknown structure detected! ID=0x03E5, Length= 68 Bytes.\r\n\r\n"},
    };
    // Line number 0x0100 is stored as 00 01, and 62 bytes of 55 follow, which makes the 64 bytes
    // of both longer records.
    std::u16string block = u"00 01 55 55 55 55 55 55 - 55 55 55 55 55 55 55 55 \r\n";
    for (int i = 0; i < 3; ++i)
        block += u"55 55 55 55 55 55 55 55 - 55 55 55 55 55 55 55 55 \r\n";
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Warning", u"Warning", u"Warning"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Only the page of the selected tab exists, so each tab is shown before its page is
        // fetched.
        SelectTab(c.tab);
        auto* page = Page<CMPDiagnosticDlg>();
        ASSERT_NE(page, nullptr);
        std::u16string expected = c.expected;
        // The dots appear only when bytes were left out. With exactly 64 bytes the text ends after
        // the fourth line.
        if (c.tab == 1) expected += block + u"...\r\n";
        if (c.tab == 2) expected += block;
        EXPECT_EQ(std::u16string(page->m_strDump.GetString()), expected);
        EXPECT_EQ(qx::testkit::Text(page->m_wndDump.GetSafeHwnd()), expected);
    }
    // The dump's font and the link.
    auto* page = Page<CMPDiagnosticDlg>();
    LOGFONT font{};
    ASSERT_NE(page->m_wndDump.GetFont(), nullptr);
    page->m_wndDump.GetFont()->GetLogFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Courier New");
    // A positive height asks for the height of the character cell, not of the character itself.
    EXPECT_EQ(font.lfHeight, 12);
    const std::u16string link = qx::testkit::Text(page->m_wndLink.GetSafeHwnd());
    EXPECT_NE(link.find(u"example.com"), std::u16string::npos);
}

// The dump takes the length minus 4, which for these records is -4, -1 and 0. None of them may
// turn into a large count, yet the heading still has to show the stored length.
TEST_F(WarningPage, RecordsShorterThanTheirHeaderDumpNothing) {
    ASSERT_NE(Open(6, {RecV6(999, 0, {1})}), nullptr);
    for (WORD length : {WORD(0), WORD(3), WORD(4)}) {
        SCOPED_TRACE(length);
        // Length and type, low byte first; E7 03 is type 999. The array ends where the line field
        // would begin, so reading that field would already leave the record.
        BYTE record[4] = {BYTE(length), 0, 0xE7, 0x03};
        CMDlgView* page = MpFindCreator("CMPDiagnosticDlg")(view, reinterpret_cast<tagMpRecord*>(record),
                                                            doc->m_pContainer, nullptr);
        ASSERT_NE(page, nullptr);
        // The container has to be set before Create, since the dump is expected to be ready right
        // after it.
        page->SetContainer(doc->m_pContainer);
        ASSERT_TRUE(page->Create(page->m_nTemplateId, view));
        CString expected;
        expected.Format(u"Unknown structure detected! ID=0x03E7, Length= %d Bytes.\r\n\r\n", length);
        EXPECT_EQ(static_cast<CMPDiagnosticDlg*>(page)->m_strDump, expected);
        // The creator hands out a page that belongs to the caller. It goes before the next round,
        // while the record it was given still exists.
        delete page;
    }
    // Neither an older protocol nor a record container: the page stays empty.
    CMPDiagnosticDlg bare(view);
    ASSERT_TRUE(bare.Create(CMPDiagnosticDlg::IDD, view));
    EXPECT_TRUE(bare.m_strDump.IsEmpty());
}

// HasData needs both the pointer and a length above 0, so the conditions are met one after the
// other. The dump then starts at the first byte of the rest, which is also the one named as the ID
// in the heading.
TEST_F(WarningPage, OlderProtocolShowsItsUnrecognisedRest) {
    ASSERT_NE(Open(6, {RecV6(999, 0, {1})}), nullptr);
    CMeasureProtocol older;
    CMPDiagnosticDlg probe(view);
    EXPECT_FALSE(probe.HasData(nullptr));
    EXPECT_FALSE(probe.HasData(&older));
    BYTE rest[20];
    for (int i = 0; i < 20; ++i)
        rest[i] = BYTE(0x2A + i);
    older.m_pRest = rest;
    EXPECT_FALSE(probe.HasData(&older)) << "a rest length of 0";
    older.m_nRestLength = 20;
    EXPECT_TRUE(probe.HasData(&older));

    CMPDiagnosticDlg page(view);
    page.SetMeasureProtocol(&older);
    ASSERT_TRUE(page.Create(CMPDiagnosticDlg::IDD, view));
    // 20 bytes give one full line from 2A to 39 and a second with the last four. A line that is
    // not full ends without a line break.
    EXPECT_EQ(std::u16string(page.m_strDump.GetString()),
              u"Unknown structure detected.ID: 0x2A. Rest length: 20 Bytes.\r\n\r\n" + Line16(0x2A, 16) +
                  u"3A 3B 3C 3D ");
    // The page is still alive here and lets go of the protocol first. The array was declared after
    // the protocol and so ends before it, which is why the protocol must not keep a pointer to it.
    page.SetMeasureProtocol(nullptr);
    older.m_pRest = nullptr;
    older.m_nRestLength = 0;
}

// Both blocks are created by name, without a record or a container. With an empty protocol the
// attachment block reports no data, while the signature block always has something to print.
TEST_F(WarningPage, PrintingFindsItsAttachmentAndSignatureBlocksByName) {
    ASSERT_NE(Open(6, {RecV6(999, 0, {1})}), nullptr);
    const struct {
        const char* name;
        int heightUnits;
        BOOL hasData;
    } cases[] = {{"CAttachmentDlg", 12, FALSE}, {"CSignDlg", 56, TRUE}};
    CMeasureProtocol older;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MpCreatePageFn create = MpFindCreator(c.name);
        ASSERT_NE(create, nullptr);
        std::unique_ptr<CMDlgView> page(create(view, nullptr, nullptr, nullptr));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->HasData(&older), c.hasData);
        ASSERT_TRUE(page->Create(page->m_nTemplateId, view));
        // The height is given in dialog units, which depend on the font of the dialog. Letting the
        // page convert them makes the check hold for whatever font is in use.
        CRect units(0, 0, 0, c.heightUnits), client;
        page->MapDialogRect(&units);
        page->GetClientRect(&client);
        EXPECT_EQ(client.Height(), units.Height());
    }
    std::unique_ptr<CMDlgView> sign(MpFindCreator("CSignDlg")(view, nullptr, nullptr, nullptr));
    ASSERT_TRUE(sign->Create(sign->m_nTemplateId, view));
    EXPECT_FALSE(qx::testkit::Text(::GetDlgItem(sign->GetSafeHwnd(), IDC_MP_SIGN_FOOTER)).empty());
}

constexpr int kField = CMPInfo::kFieldBytes;

// Pads the text with zeros up to the size. A text as long as the size or longer fills the body and
// leaves no terminating zero.
viewerhost::Bytes NotesBody(const std::string& text, size_t size = kField) {
    viewerhost::Bytes body(size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size), body.begin());
    return body;
}

// Typing goes through real key input into the edit control, and the result is read from the
// record's bytes in the container. This shows that a note reaches the record at once, without
// saving.
class NotesPage : public PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        StartHost();
    }
    // Looks the control up each time, because opening another document brings a new page and a new
    // window.
    HWND NotesEdit() {
        auto* page = Page<CMPInfo>();
        return page ? ::GetDlgItem(page->GetSafeHwnd(), IDC_MP_NOTES) : nullptr;
    }
    // Puts the caret at the end of the note and types.
    void TypeAtEnd(std::u16string_view text) {
        HWND edit = NotesEdit();
        ASSERT_NE(edit, nullptr);
        ::SetFocus(edit);
        // The length serves as start and end of the selection, so nothing is selected and the
        // typed text replaces nothing.
        const int end = ::GetWindowTextLengthW(edit);
        ::SendMessageW(edit, EM_SETSEL, end, end);
        qx::testkit::TypeText(text);
    }
    // The offset is the size of the record's header: 6 in version 6, and 4 in version 5, which has
    // no line field.
    std::string Field(WORD type, size_t offset) {
        const BYTE* record = doc->m_pContainer->FindRecord(type, 0);
        const char* text = reinterpret_cast<const char*>(record + offset);
        return std::string(text, strnlen(text, kField));
    }
};

TEST_F(NotesPage, TypedNotesWithALineBreakAreSavedReopenedAndExported) {
    ASSERT_NE(Open(6, {RecV6(264, 0, NotesBody("Hello"))}), nullptr);
    ASSERT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Notes"}));
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    EXPECT_EQ(qx::testkit::Text(NotesEdit()), u"Hello");
    EXPECT_FALSE(doc->IsModified());

    TypeAtEnd(u" world");
    qx::testkit::PressKey(VK_RETURN, qx::testkit::kCtrl);
    TypeAtEnd(u"bye");
    // The line break is stored as two characters, so the note takes 11 + 2 + 3 = 16 bytes.
    EXPECT_EQ(Field(264, 6), "Hello world\r\nbye");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(IsWindow(NotesEdit())) << "Ctrl+Enter did not close anything";

    const std::filesystem::path saved = tmp / "saved.hmp";
    ASSERT_TRUE(doc->OnSaveDocument(CString(saved.u16string().c_str())));
    doc->OnCloseDocument();
    doc = OpenDocument(saved);
    ASSERT_NE(doc, nullptr);
    // Open is not used for the saved file, so the view has to be taken from the new document by
    // hand. Page() would otherwise look at the closed one.
    view = ViewOf(doc);
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    EXPECT_EQ(qx::testkit::Text(NotesEdit()), u"Hello world\r\nbye");

    const std::filesystem::path csv = tmp / "notes.csv";
    CSetDocument* base = doc;
    base->ExportCsv(3, CString(csv.u16string().c_str()));
    // The note's own line break stays as it is inside the field, without quotes, while the rows of
    // the export end in a single \n.
    EXPECT_NE(Utf16File(csv).find(u"Notes;\n;Hello world\r\nbye;\n"), std::u16string::npos);
}

TEST_F(NotesPage, TheFieldTakes5119CharactersAndNoMore) {
    // One character short of the limit, so of the two typed ones the "a" fits and the "b" is
    // refused.
    ASSERT_NE(Open(6, {RecV6(264, 0, NotesBody(std::string(CMPInfo::kMaxChars - 1, 'n')))}), nullptr);
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    TypeAtEnd(u"ab");
    EXPECT_EQ(::GetWindowTextLengthW(NotesEdit()), CMPInfo::kMaxChars);
    const BYTE* field = doc->m_pContainer->FindRecord(264, 0) + 6;
    EXPECT_EQ(field[CMPInfo::kMaxChars - 1], 'a');
    // The last byte of the field is kept for the terminating zero.
    EXPECT_EQ(field[CMPInfo::kMaxChars], 0);
}

TEST_F(NotesPage, ShortOrOlderNotesRecords) {
    // A version-5 notes record (type 170) holds its field at offset 4.
    ASSERT_NE(Open(5, {RecV5(170, NotesBody("five"))}, "v5.hmp"), nullptr);
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    EXPECT_EQ(qx::testkit::Text(NotesEdit()), u"five");
    TypeAtEnd(u"x");
    EXPECT_EQ(Field(170, 4), "fivex");
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();

    // A record shorter than the field is shown but never written.
    ASSERT_NE(Open(6, {RecV6(264, 0, NotesBody("short", 9))}, "short.hmp"), nullptr);
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    EXPECT_EQ(qx::testkit::Text(NotesEdit()), u"short");
    // "shorter" has 7 characters and would fit into the 9 bytes, but the record is left alone
    // because it does not hold the whole field. The document therefore stays unmodified.
    TypeAtEnd(u"er");
    EXPECT_EQ(Field(264, 6).substr(0, 9), "short");
    EXPECT_FALSE(doc->IsModified());
    // Without a terminating zero the text ends with the record.
    ASSERT_NE(Open(6, {RecV6(264, 0, viewerhost::Bytes(7, 'z'))}, "full.hmp"), nullptr);
    ASSERT_NE(Page<CMPInfo>(), nullptr);
    // The record has 13 bytes, 6 of them header, so exactly 7 characters may appear.
    EXPECT_EQ(qx::testkit::Text(NotesEdit()), u"zzzzzzz");
}

} // namespace
} // namespace pagestest

// The identity, settings, start and about dialogs run modally and answered
// through the test kit.
#include "devtypenames.h"
#include "resource.h"
#include "selcomport.h"
#include "smalldialogs.h"

#include "testkit/test_windows.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

// The test program's own version block, read by the about dialog.
QX_VERSION_INFO({
    .fileVersion = {1, 2, 3, 4},
    .productVersion = {1, 2, 3, 4},
    .FileVersion = u"1.2.3.4",
    .ProductVersion = u"1.2.3.4",
    .ProductName = u"Remote Test Product",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"Remote tests",
    .OriginalFilename = u"remote_tests",
    .InternalName = u"remote_tests",
});

namespace {

using Bytes = std::vector<BYTE>;

// Fields are written low byte first, byte by byte, so odd offsets such as 29 work as well.
void Put16(Bytes& b, int at, WORD v) {
    b[size_t(at)] = BYTE(v);
    b[size_t(at) + 1] = BYTE(v >> 8);
}
void Put32(Bytes& b, int at, DWORD v) {
    Put16(b, at, WORD(v));
    Put16(b, at + 2, WORD(v >> 16));
}

struct IdentityTexts {
    std::u16string type, serial, loader, software, date, hardware, country;
    bool operator==(const IdentityTexts&) const = default;
};

std::u16string Text(HWND dlg, int id) {
    return qx::testkit::Text(::GetDlgItem(dlg, id));
}

// Runs the identity dialog; the texts its controls show.
IdentityTexts ShowIdentity(const Bytes& identity, qx::testkit::MessageBoxSeen* box = nullptr) {
    // DoModal returns only when the dialog is closed, so the answers have to be set up before it.
    // The hook reads the texts while the controls still exist, then clicks OK to let DoModal
    // return.
    IdentityTexts seen;
    if (box) qx::testkit::AnswerMessageBox(IDOK, box);
    qx::testkit::OnNextModal([&](HWND dlg) {
        seen = {Text(dlg, IDC_ID_TYPE),     Text(dlg, IDC_ID_SERIAL), Text(dlg, IDC_ID_LOADER),
                Text(dlg, IDC_ID_SOFTWARE), Text(dlg, IDC_ID_DATE),   Text(dlg, IDC_ID_HARDWARE),
                Text(dlg, IDC_ID_COUNTRY)};
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    CZodovID dlg;
    EXPECT_EQ(dlg.DoModal(identity.data()), IDOK);
    return seen;
}

// An older-layout identity (versions 0 to 2).
Bytes OlderIdentity(WORD version, WORD suffix, BYTE typeCode, WORD country) {
    // The bytes at 6 and 7 show as loader 4.12, the words at 12, 14 and 18 as software V2.33.2,
    // and the bytes at 34 and 35 as hardware 3.1. From version 2 on the type comes from the code
    // at 33 through DevTypeNames, and the number at 16 is ignored.
    Bytes b(ZODOV_ID_SIZE, 0);
    Put16(b, 0, version);
    Put32(b, 2, 0xFFFFFFFEu); // shown signed
    b[6] = 4;
    b[7] = 12;
    Put16(b, 12, 2);
    Put16(b, 14, 33);
    Put16(b, 16, 4711); // type number of versions 0 and 1
    Put16(b, 18, 2);
    Put16(b, 20, country);
    Put16(b, 22, suffix);
    memcpy(&b[24], "22.08.02", 8);
    b[33] = typeCode;
    b[34] = 3;
    b[35] = 1;
    return b;
}

TEST(ZodovIdDialog, IdentitiesByStructureVersion) {
    struct Case {
        const char* name;
        Bytes identity;
        IdentityTexts expected;
    };
    // The type code is not the index into DevTypeNames: code 70 belongs to entry 13, while code 5
    // happens to be entry 5.
    const std::u16string entry13 = static_cast<LPCWSTR>(DevTypeNames[13]);
    const std::u16string entry5 = static_cast<LPCWSTR>(DevTypeNames[5]);
    Bytes newer(ZODOV_ID_SIZE, 0);
    Put16(newer, 0, 3);
    Put32(newer, 2, 123456);
    newer[6] = 1;
    newer[7] = 9;
    Put16(newer, 12, 3);
    Put16(newer, 14, 5);
    Put16(newer, 16, 7);
    Put16(newer, 18, 'A');
    // The date takes bytes 20 to 28 and the type code follows at 29. The text is one character too
    // long on purpose: the dialog must stop after nine and show "01.02.202".
    memcpy(&newer[20], "01.02.2023", 9); // 9 bytes of room: the field has no zero
    Put16(newer, 29, 5);
    // A suffix is appended behind a slash, as in V2.33.2/R, but 0 and 95 (an underscore) add
    // nothing. Country 255 shows a dash and an unknown country an empty text. Version 3 has no
    // hardware number and shows dashes instead.
    const Case cases[] = {
        {"version 1 with suffix R",
         OlderIdentity(1, 'R', 0, 'N'),
         {u"4711", u"-2", u"4.12", u"V2.33.2/R", u"22.08.02", u"3.1", u"Noorwegen"}},
        {"version 0 with suffix 0",
         OlderIdentity(0, 0, 0, 0),
         {u"4711", u"-2", u"4.12", u"V2.33.2", u"22.08.02", u"3.1", u""}},
        {"version 2 with suffix _ and type 70",
         OlderIdentity(2, 95, 70, 255),
         {entry13, u"-2", u"4.12", u"V2.33.2", u"22.08.02", u"3.1", u"-"}},
        {"version 2 with a country of the editor's table only",
         OlderIdentity(2, 0, 5, 'S'),
         {entry5, u"-2", u"4.12", u"V2.33.2", u"22.08.02", u"3.1", u""}},
        {"version 3", newer, {entry5, u"123456", u"1.9", u"V3.05.7", u"01.02.202", u"---", u"Austria"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowIdentity(c.identity), c.expected);
    }
}

// The box has to be answered before the dialog can be used. The dialog still opens and ends with
// OK, but all seven texts stay empty.
TEST(ZodovIdDialog, UnknownStructureVersionIsReportedAndShowsNothing) {
    Bytes identity = OlderIdentity(4, 'R', 5, 'N');
    qx::testkit::MessageBoxSeen box;
    EXPECT_EQ(ShowIdentity(identity, &box), IdentityTexts{});
    EXPECT_EQ(box.text, u"Onbekende structuur versie!\nUpdate de remote software op de PC.");
}

TEST(ZodovIdDialog, CountryTableIsThisProgramsOwn) {
    const char codes[] = "AEFUDGIHBKMCPLNR";
    EXPECT_EQ(strlen(codes), 16u);
    for (const char* c = codes; *c; ++c)
        EXPECT_FALSE(ZodovCountryText(WORD(*c)).IsEmpty()) << *c;
    EXPECT_EQ(ZodovCountryText('N'), CString(u"Noorwegen"));
    EXPECT_EQ(ZodovCountryText(255), CString(u"-"));
    // 0x141 has the low byte of 'A', which is a known code; it must find nothing, so the whole
    // word has to be compared.
    for (WORD other : {WORD(0), WORD('S'), WORD('Z'), WORD(0x141)})
        EXPECT_TRUE(ZodovCountryText(other).IsEmpty()) << other;
}

// The folder is shown and typed in Linux form ("/" between folders) and
// kept in the layer's form, ending with its separator.
TEST(SettingsDialog, OkStoresTheFolderEndingWithOneBackslash) {
    struct Case {
        const char16_t* typed;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u"C:\\Shots", u"C:\\Shots\\"},
        {u"C:\\Shots\\", u"C:\\Shots\\"},
        {u"", u"\\"},
        {u"/home/anna/Bmps", u"\\home\\anna\\Bmps\\"},
        {u"/home/anna/Bmps/", u"\\home\\anna\\Bmps\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qx::ToUtf8(c.typed));
        // The starting folder differs from every expected result, so a dialog that stored nothing
        // would fail in each case.
        CString folder = u"D:\\Before\\";
        std::u16string shown;
        qx::testkit::OnNextModal([&](HWND dlg) {
            shown = Text(dlg, IDC_SETTINGS_FOLDER);
            ::SetDlgItemTextW(dlg, IDC_SETTINGS_FOLDER, c.typed);
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        CSettings dlg;
        EXPECT_EQ(dlg.DoModal(&folder), IDOK);
        EXPECT_EQ(shown, u"D:/Before/");
        EXPECT_EQ(folder, CString(c.stored));
    }

    // Cancel leaves the caller's folder.
    CString folder = u"D:\\Kept";
    qx::testkit::OnNextModal([](HWND dlg) {
        ::SetDlgItemTextW(dlg, IDC_SETTINGS_FOLDER, u"E:\\Other");
        qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
    });
    CSettings dlg;
    EXPECT_EQ(dlg.DoModal(&folder), IDCANCEL);
    EXPECT_EQ(folder, CString(u"D:\\Kept"));
}

TEST(StartDialog, ResultsOfItsButtonsAndOfTheMainWindow) {
    struct Case {
        const char* name;
        int control; // clicked; 0: ended from outside with OK
        INT_PTR result;
    };
    const Case cases[] = {
        {"start without a tester", IDC_START_WITHOUT_TESTER, CStart::START_WITHOUT_TESTER},
        {"cancel", IDCANCEL, IDCANCEL},
        {"the tester entered remote mode", 0, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool captionless = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. A dialog with one of
            // them has a frame but no caption, hence the comparison with the whole mask.
            captionless = (::GetWindowLongW(dlg, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
            if (c.control)
                qx::testkit::Click(::GetDlgItem(dlg, c.control));
            else
                ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        CStart dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_TRUE(captionless);
    }
}

// Every input of each small dialog is reached once by Tab and by
// Shift+Tab, in a cycle.
TEST(SmallDialogs, TabAndShiftTabGoRoundEveryInput) {
    struct Case {
        const char* name;
        std::function<void()> run;
        size_t inputs;
    };
    const Bytes identity = OlderIdentity(2, 'R', 3, 'N');
    CString folder = u"\\home\\anna\\Bmps\\";
    const Case cases[] = {
        {"identity", [&] { CZodovID().DoModal(identity.data()); }, 1},
        {"settings", [&] { CSettings().DoModal(&folder); }, 4},
        {"start", [] { CStart().DoModal(); }, 2},
        {"about", [] { CAboutDlg().DoModal(); }, 1},
        {"port",
         [] {
             int port = 1;
             CSelComPort().DoModal(&port);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HWND> inputs, forward, backward;
        qx::testkit::OnNextModal([&](HWND dlg) {
            inputs = qx::testkit::DialogInputs(dlg);
            // Without inputs there is nothing to tab through, but the dialog must still be closed
            // or run would not return; the size check below then reports the failure.
            if (inputs.empty()) {
                ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // The callback closes the dialog once both rounds are recorded. The vectors it fills
            // by reference are still alive then, because run returns only after the dialog has
            // ended.
            qx::testkit::TabCyclesInModal(dlg, inputs, 20,
                                          [&, dlg](std::vector<HWND> tab, std::vector<HWND> shiftTab) {
                                              forward = std::move(tab);
                                              backward = std::move(shiftTab);
                                              ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                                          });
        });
        c.run();
        ASSERT_EQ(inputs.size(), c.inputs);
        // A round ends where it began. For three inputs a, b, c, Tab gives a, b, c, a and
        // Shift+Tab gives a, c, b, a, so only the part between the two ends is reversed.
        std::vector<HWND> expected = inputs;
        expected.push_back(inputs[0]);
        // A single input is listed once, without the return to the start. The reversal below then
        // must not leave out a last element, or its range would end before it begins.
        if (inputs.size() == 1) expected = {inputs[0]};
        EXPECT_EQ(forward, expected);
        std::reverse(expected.begin() + 1, expected.end() - (inputs.size() > 1));
        EXPECT_EQ(backward, expected);
    }
}

// The expected texts come from the version block at the top, so a change to the product name or
// version there has to be repeated here. Both are read inside the hook, as the window is gone once
// DoModal returns.
TEST(AboutDialog, CaptionAndVersionFromTheProgramsVersionBlock) {
    std::u16string caption, version;
    qx::testkit::OnNextModal([&](HWND dlg) {
        caption = qx::testkit::Text(dlg);
        version = Text(dlg, IDC_ABOUT_VERSION);
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    CAboutDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, u"About Remote Test Product");
    EXPECT_EQ(version, u"Remote Test Product Version 1.2.3.4");
}

} // namespace

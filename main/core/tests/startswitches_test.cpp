// The program's command-line switches as the raw line holds them, and the
// file name the framework's reader keeps beside them.
#include "startswitches.h"

#include <gtest/gtest.h>

namespace {

TEST(StartSwitches, TheRawLineIsScannedForRCAndWT) {
    struct Case {
        const char16_t* line;
        // wt is TRUE only when three digits follow the colon. Spaces may stand between them, other
        // characters may not: "1 1 1" counts, "1x1" does not.
        BOOL rc, wt;
        // In these cases autoSelect is set by a first digit of 1, newTrace and freeDevices by a
        // second digit of 2, and singleShot by a third digit of 1. So 123 gives 1, 1, 1, 0 and 311
        // gives 0, 0, 0, 1.
        DWORD autoSelect, newTrace, freeDevices, singleShot;
    } cases[] = {
        {u"", FALSE, FALSE, 0, 0, 0, 0},
        {u"/WT:213", FALSE, TRUE, 0, 0, 0, 0},
        {u"/wt:1 1 1", FALSE, TRUE, 1, 0, 0, 1},
        {u"/WT:121", FALSE, TRUE, 1, 1, 1, 1},
        {u"/WT:9", FALSE, FALSE, 0, 0, 0, 0},
        {u"/WT", FALSE, FALSE, 0, 0, 0, 0},
        {u"/WT x.qtf c:123", FALSE, TRUE, 1, 1, 1, 0}, // the next colon of the line
        {u"/rc", TRUE, FALSE, 0, 0, 0, 0},
        {u"/r /c /RX", FALSE, FALSE, 0, 0, 0, 0},
        {u"/WT:9 /WT:311", FALSE, TRUE, 0, 0, 0, 1}, // an incomplete one is skipped
        {u"a.qtf /Rc /wT:1x1", TRUE, FALSE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StartSwitches sw = ScanStartSwitches(c.line);
        std::string label = qx::ToUtf8(c.line);
        EXPECT_EQ(sw.bSerialPreselect, c.rc) << label;
        EXPECT_EQ(sw.bWT, c.wt) << label;
        EXPECT_EQ(sw.dwAutoSelect, c.autoSelect) << label;
        EXPECT_EQ(sw.dwNewTrace, c.newTrace) << label;
        EXPECT_EQ(sw.dwFreeDevices, c.freeDevices) << label;
        EXPECT_EQ(sw.dwSingleShot, c.singleShot) << label;
        QX_OPTION_BLOCK block{};
        // A mark that would be lost if applying the switches cleared or refilled the whole block.
        block.property[0] = 0x5A;
        ApplyStartSwitches(sw, block);
        EXPECT_EQ(block.dwSerialPreselect, (DWORD)c.rc) << label;
        EXPECT_EQ(block.dwSingleShot, c.singleShot) << label;
        EXPECT_EQ(block.property[0], 0x5A) << "the device property is left alone";
    }
}

TEST(StartSwitches, SwitchesAreNotTakenAsTheFileToOpen) {
    struct Case {
        // A switch may come without its slash and flagged, or with the slash and unflagged. Digits
        // typed with spaces come as parameters of their own and belong to the switch before them,
        // while a lone "7" is a file name.
        std::vector<std::pair<const char16_t*, BOOL>> params; // as the framework hands them
        const char16_t* file;
        int command;
    } cases[] = {
        {{{u"/WT:213", FALSE}}, u"", CCommandLineInfo::FileNew},
        {{{u"WT:213", TRUE}}, u"", CCommandLineInfo::FileNew},
        {{{u"/wt:1", FALSE}, {u"1", FALSE}, {u"1", FALSE}}, u"", CCommandLineInfo::FileNew},
        {{{u"/wt:1", FALSE}, {u"1", FALSE}, {u"b.qtf", FALSE}}, u"b.qtf", CCommandLineInfo::FileOpen},
        {{{u"rc", TRUE}, {u"a.qtf", FALSE}, {u"/WT:111", FALSE}}, u"a.qtf", CCommandLineInfo::FileOpen},
        {{{u"7", FALSE}}, u"7", CCommandLineInfo::FileOpen},
        {{{u"dde", TRUE}}, u"", CCommandLineInfo::FileDDE},
    };
    for (const Case& c : cases) {
        CZodovCommandLineInfo info;
        // One object takes the whole line in order, since what a digit means depends on the
        // parameters before it. The last parameter must be marked even when it is a switch,
        // because the framework turns FileNew into FileOpen only then.
        for (size_t i = 0; i < c.params.size(); ++i)
            info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        // Only the first parameter labels a failure, so the two "/wt:1" cases share a label.
        std::string label = qx::ToUtf8(c.params[0].first);
        EXPECT_EQ(std::u16string(info.m_strFileName), c.file) << label;
        EXPECT_EQ((int)info.m_nShellCommand, c.command) << label;
    }
}

} // namespace

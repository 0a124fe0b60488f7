// The rich edit control: RTF stream-in of the decode pane's form and a round
// trip, plain text, the text limit, find, selection, wrapping and scrolling,
// editing, and EM_FORMATRANGE printing across pages into a PDF.
#include "cc_test_support.h"

#include "gdi/gdi_qx.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace uitest;
namespace kit = qx::testkit;

namespace {

// What the decode pane streams: its header, colour changes, \line, and an
// end; the text is not escaped. Extras exercise escapes and skipping.
const std::string kHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}}\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green150\\blue0;"
    "\\red0\\green0\\blue255;"
    "\\red128\\green0\\blue0;\\red0\\green75\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue128;\\red128\\green128\\blue128;}\n"
    "\\deflang1033\\pard\\plain\\f1\\fs16 ";
const std::string kBody = "\\cf1 Frame 12\\line \\cf3   SAPI = 0\\cf2 , TEI = 64\\line "
                          "{\\*\\unknown skipped}caf\\'e9 \\{x\\} a\\\\b\\tab \\u8364?\\b  bold\\b0  end";
// The space is text and the raw newline is not, so a document closes with a blank followed by the
// paragraph end.
const std::string kEnd = " \n\\par }";

// The cookie of ReadCb: the whole stream and how much of it has been handed out.
struct Source {
    std::string data;
    size_t pos = 0;
    LONG chunk = 7; // small pieces: words split across reads
};

// Gives out the smallest of the room offered, the chunk size and what is left. Since pos never
// passes the size, the subtraction cannot wrap. At the end zero bytes are reported, which ends the
// stream.
DWORD CALLBACK ReadCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got) {
    auto* s = (Source*)cookie;
    LONG n = (LONG)std::min<size_t>((size_t)std::min(cb, s->chunk), s->data.size() - s->pos);
    memcpy(buf, s->data.data() + s->pos, (size_t)n);
    s->pos += (size_t)n;
    *got = n;
    // Zero means no error; another value would stop the streaming.
    return 0;
}

// Takes the whole piece offered and reports it as written, so the control goes on with the next
// one.
DWORD CALLBACK WriteCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
    ((std::string*)cookie)->append((const char*)buf, (size_t)cb);
    *done = cb;
    return 0;
}

// The control re is read-only, wraps to its window and is 200 pixels high. Tests that need another
// style make a second control under the same parent, which destroys its children with it.
struct RichEditTest : ::testing::Test {
    HWND top = nullptr, re = nullptr;
    void SetUp() override {
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        re = Make(WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 300, 200);
    }
    void TearDown() override { DestroyWindow(top); }
    // The optional y lets a second control sit below re instead of over it, which matters for
    // tests that click. The check is an EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    HWND Make(DWORD style, int w, int h, const char16_t* cls = RICHEDIT_CLASSW, int y = 0) {
        HWND r = CreateWindowExW(WS_EX_CLIENTEDGE, cls, nullptr, WS_CHILD | WS_VISIBLE | style, 0, y, w, h,
                                 top, (HMENU)(INT_PTR)50, nullptr, nullptr);
        EXPECT_NE(r, nullptr);
        return r;
    }
    // The source lives on this stack frame, which is enough because SendMessageW returns after the
    // reading is done. The result is the number of characters taken in: 10 when a limit of 10 cuts
    // a longer text.
    LRESULT StreamIn(HWND to, const std::string& data, WPARAM fmt = SF_RTF) {
        Source s{data};
        EDITSTREAM es{(DWORD_PTR)&s, 0, ReadCb};
        return SendMessageW(to, EM_STREAMIN, fmt, (LPARAM)&es);
    }
    // The counterpart of StreamIn: WriteCb appends the pieces to out through the cookie.
    std::string StreamOut(HWND from, WPARAM fmt) {
        std::string out;
        EDITSTREAM es{(DWORD_PTR)&out, 0, WriteCb};
        SendMessageW(from, EM_STREAMOUT, fmt, (LPARAM)&es);
        return out;
    }
    // The buffer has room for the terminator, and the count returned by WM_GETTEXT, which leaves
    // the terminator out, cuts it off again. Paragraph ends come out as CR LF, so offsets in this
    // string are not the control's positions once a line has ended.
    std::u16string Text(HWND of) {
        int n = (int)SendMessageW(of, WM_GETTEXTLENGTH, 0, 0);
        std::u16string s((size_t)n + 1, u'\0');
        s.resize((size_t)SendMessageW(of, WM_GETTEXT, (WPARAM)n + 1, (LPARAM)s.data()));
        return s;
    }
    // Reads the format by selecting the one character at cp, so the earlier selection is lost. A
    // test that cares about the selection must set it again afterwards.
    CHARFORMATW FormatAt(HWND of, int cp) {
        CHARRANGE r{cp, cp + 1};
        SendMessageW(of, EM_EXSETSEL, 0, (LPARAM)&r);
        CHARFORMATW cf{};
        cf.cbSize = sizeof(cf);
        SendMessageW(of, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        return cf;
    }
    // A to of -1 means the end of the text. Without FR_DOWN the search runs backwards, from the
    // higher position down to the lower.
    int Find(HWND in, const char16_t* what, DWORD flags, LONG from, LONG to) {
        FINDTEXTEXW ft{};
        ft.chrg = CHARRANGE{from, to};
        ft.lpstrText = what;
        return (int)SendMessageW(in, EM_FINDTEXTEXW, flags, (LPARAM)&ft);
    }
};

TEST_F(RichEditTest, StreamsInTheDecodePaneRtf) {
    EXPECT_GT(StreamIn(re, kHeader + kBody + kEnd), 0);
    const std::u16string want =
        u"Frame 12\r\n  SAPI = 0, TEI = 64\r\ncaf\u00e9 {x} a\\b\t\u20ac bold end \r\n";
    EXPECT_EQ(Text(re), want);
    // Inside the control paragraphs end with a lone CR.
    GETTEXTLENGTHEX gl{GTL_DEFAULT, 1200};
    // The text has three paragraph or line ends, each counted as two characters in want and as one
    // here, hence the 3.
    EXPECT_EQ(SendMessageW(re, EM_GETTEXTLENGTHEX, (WPARAM)&gl, 0), (LRESULT)want.size() - 3);

    // Positions count a line end once: "Frame 12" is 0 to 7, its CR 8, two blanks 9 and 10, and
    // SAPI starts at 11. Position 44 is the blank before "bold", which is bold too. The colour
    // table has no empty first entry, so \\cf0 is its black and \\cf1 its red.
    struct Case {
        int cp;
        COLORREF color;
        bool bold;
    } cases[] = {{0, RGB(255, 0, 0), false},  // \cf1
                 {12, RGB(0, 0, 255), false}, // "SAPI" after \cf3
                 {20, RGB(0, 150, 0), false}, // ", TEI" after \cf2
                 {44, RGB(0, 150, 0), true}}; // "bold"
    for (auto& c : cases) {
        CHARFORMATW cf = FormatAt(re, c.cp);
        EXPECT_EQ(cf.crTextColor, c.color) << c.cp;
        // A colour picked from the table is explicit, so the automatic flag must be off.
        EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR) << c.cp;
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bold) << c.cp;
        EXPECT_EQ(cf.yHeight, 160) << c.cp;                               // \fs16: 8 points
        EXPECT_EQ(std::u16string(cf.szFaceName), u"Courier New") << c.cp; // \f1 is not in the table
        EXPECT_EQ(cf.bPitchAndFamily, FF_MODERN) << c.cp;                  // \fmodern
    }
}

// Repeated replacement would show formats that are left over from an earlier text or taken for one
// another.
TEST_F(RichEditTest, TextReplacedAgainAndAgainKeepsItsOwnFormats) {
    // Streams of other colours, plain text over formatted text, and the
    // decode pane's stream again: each text shows its own formats and lays
    // out as it did the first time.
    StreamIn(re, kHeader + kBody + kEnd);
    // The line count of the first layout is the yardstick for the same stream at the end.
    const LRESULT lines = SendMessageW(re, EM_GETLINECOUNT, 0, 0);
    for (int colour = 0; colour < 10; ++colour)
        StreamIn(re, kHeader + "\\cf" + std::to_string(colour) + " Frame 12\\line" + kEnd);
    // The loop leaves the text of its last pass, colour 9, the tenth and last entry of the table.
    EXPECT_EQ(FormatAt(re, 0).crTextColor, RGB(128, 128, 128)); // \cf9
    SetWindowTextW(re, u"plain");
    EXPECT_EQ(Text(re), u"plain");
    // Unlike an RTF stream, WM_SETTEXT brings no formats of its own, so the grey and the face of
    // the replaced text carry over.
    EXPECT_EQ(FormatAt(re, 2).crTextColor, RGB(128, 128, 128)); // the first character's format
    EXPECT_EQ(std::u16string(FormatAt(re, 2).szFaceName), u"Courier New");
    StreamIn(re, kHeader + kBody + kEnd);
    EXPECT_EQ(SendMessageW(re, EM_GETLINECOUNT, 0, 0), lines);
    EXPECT_EQ(FormatAt(re, 0).crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(FormatAt(re, 12).crTextColor, RGB(0, 0, 255));
    EXPECT_TRUE(FormatAt(re, 44).dwEffects & CFE_BOLD);
}

// Writes the control's content as RTF, reads it into a second control and compares the two
// character by character, so the writer and the reader are tested against each other.
TEST_F(RichEditTest, RtfRoundTripKeepsTextAndFormats) {
    StreamIn(re, kHeader + kBody + kEnd);
    std::string rtf = StreamOut(re, SF_RTF);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    HWND copy = Make(ES_MULTILINE, 300, 200, MSFTEDIT_CLASS);
    StreamIn(copy, rtf);
    EXPECT_EQ(Text(copy), Text(re));
    // WM_GETTEXTLENGTH counts each of the three line ends twice; taking 3 off gives the number of
    // positions to compare.
    int n = (int)SendMessageW(re, WM_GETTEXTLENGTH, 0, 0) - 3;
    for (int cp = 0; cp < n; ++cp) {
        CHARFORMATW a = FormatAt(re, cp), b = FormatAt(copy, cp);
        ASSERT_EQ(a.crTextColor, b.crTextColor) << cp;
        ASSERT_EQ(a.dwEffects, b.dwEffects) << cp;
        ASSERT_EQ(a.yHeight, b.yHeight) << cp;
        ASSERT_EQ(std::u16string(a.szFaceName), std::u16string(b.szFaceName)) << cp;
        ASSERT_EQ(a.bPitchAndFamily, b.bPitchAndFamily) << cp;
    }
    // Plain text out uses CR LF and the ANSI code page.
    EXPECT_EQ(StreamOut(re, SF_TEXT).substr(0, 10), "Frame 12\r\n");
    // A damaged stream (unbalanced braces, truncated escapes) still loads.
    StreamIn(copy, "{\\rtf1{\\fonttbl{\\f0 A;}}}}}\\cf99 x\\'4");
    // Three groups are open when five closing braces come. The third one ends the document, so the
    // x behind them is not text.
    EXPECT_EQ(Text(copy), u"");
    StreamIn(copy, "{\\rtf1 abc\\'");
    // The stream ends right after the escape's quote, before its two hex digits; the text before
    // it stays and no character is added.
    EXPECT_EQ(Text(copy), u"abc");
}

// The letters run from a to s in order, with the euro sign after q, so a failure names the place
// in the stream that went wrong.
TEST_F(RichEditTest, EachCharacterKeepsTheFormatInForceWhereItStands) {
    // Formats that differ in one field only (the automatic colour, the
    // pitch, the face), groups that end inside a run, words that set what is
    // already set, and \u with its skipped character.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fprq1 Arial;}{\\f2\\fswiss Tahoma;}}"
        "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
        "\\plain\\f0\\fs20 a\\cf1 b\\cf0 c\\f1 d{\\b e\\i f}g\\cf2\\cf2 h\\ul i\\ulnone j\\strike k\\strike0 l"
        "\\fs40 m\\fs40 n\\b\\b o\\b0 p\\plain q\\u8364?r\\f2 s}";
    StreamIn(re, rtf);
    // The text must match before formats are looked at, since the table below is indexed by
    // position.
    ASSERT_EQ(Text(re), u"abcdefghijklmnopq\u20acrs");
    const DWORD B = CFE_BOLD, I = CFE_ITALIC, U = CFE_UNDERLINE, S = CFE_STRIKEOUT, A = CFE_AUTOCOLOR;
    // \\f0 and \\f2 name no pitch and so give the family alone, while \\fprq1 adds FIXED_PITCH.
    // Arial occurs with both, so the face name is not enough to tell the fonts apart.
    const BYTE swiss = FF_SWISS, modern = FF_MODERN | FIXED_PITCH;
    const COLORREF red = RGB(255, 0, 0);
    // Heights are in twips, ten for each half point of \\fs: \\fs20 gives 200 and \\fs40 gives
    // 400. After \\plain the size is 240, the RTF default of 12 points, and the font is that of
    // \\deff0. This colour table starts with an empty entry, so a is automatic while b is
    // explicitly black, with the same colour value. After the group closes, g has the format of d
    // again.
    struct Case {
        char16_t ch;
        const char16_t* face;
        BYTE pitch;
        LONG height;
        DWORD effects;
        COLORREF color;
    } const cases[] = {
        {u'a', u"Arial", swiss, 200, A, 0},          {u'b', u"Arial", swiss, 200, 0, 0},
        {u'c', u"Arial", swiss, 200, A, 0},          {u'd', u"Arial", modern, 200, A, 0},
        {u'e', u"Arial", modern, 200, A | B, 0},     {u'f', u"Arial", modern, 200, A | B | I, 0},
        {u'g', u"Arial", modern, 200, A, 0},         {u'h', u"Arial", modern, 200, 0, red},
        {u'i', u"Arial", modern, 200, U, red},       {u'j', u"Arial", modern, 200, 0, red},
        {u'k', u"Arial", modern, 200, S, red},       {u'l', u"Arial", modern, 200, 0, red},
        {u'm', u"Arial", modern, 400, 0, red},       {u'n', u"Arial", modern, 400, 0, red},
        {u'o', u"Arial", modern, 400, B, red},       {u'p', u"Arial", modern, 400, 0, red},
        {u'q', u"Arial", swiss, 240, A, 0},          {u'\u20ac', u"Arial", swiss, 240, A, 0},
        {u'r', u"Arial", swiss, 240, A, 0},          {u's', u"Tahoma", swiss, 240, A, 0},
    };
    const std::u16string text = Text(re);
    for (size_t cp = 0; cp < std::size(cases); ++cp) {
        const Case& c = cases[cp];
        SCOPED_TRACE(testing::Message() << "character " << cp);
        // Guards the table itself: a row added or dropped would otherwise compare the wrong
        // characters.
        ASSERT_EQ(text[cp], c.ch);
        const CHARFORMATW cf = FormatAt(re, (int)cp);
        EXPECT_EQ(std::u16string(cf.szFaceName), c.face);
        EXPECT_EQ(cf.bPitchAndFamily, c.pitch);
        EXPECT_EQ(cf.yHeight, c.height);
        // The mask keeps other effect bits out of the comparison, so the table lists just the five
        // it cares about.
        EXPECT_EQ(cf.dwEffects & (A | B | I | U | S), c.effects);
        EXPECT_EQ(cf.crTextColor, c.color);
    }
    // The round trip keeps them apart as well.
    HWND copy = Make(ES_MULTILINE, 300, 200, MSFTEDIT_CLASS);
    // The second control sees nothing but the RTF written by the first, so formats merged by the
    // writer would show up here.
    StreamIn(copy, StreamOut(re, SF_RTF));
    EXPECT_EQ(Text(copy), text);
    for (size_t cp = 0; cp < std::size(cases); ++cp) {
        const CHARFORMATW a = FormatAt(re, (int)cp), b = FormatAt(copy, (int)cp);
        EXPECT_EQ(std::u16string(a.szFaceName), std::u16string(b.szFaceName)) << cp;
        EXPECT_EQ(a.bPitchAndFamily, b.bPitchAndFamily) << cp;
        EXPECT_EQ(a.dwEffects, b.dwEffects) << cp;
        EXPECT_EQ(a.crTextColor, b.crTextColor) << cp;
    }
}

TEST_F(RichEditTest, ALineIsAsHighAsItsTallestRun) {
    // Small and large runs: a line that holds any large character is as
    // high as a line of large ones, also where a large run wraps over
    // several lines and where a line starts inside a run.
    std::string big = "word"; // "wordy": the small y ends the last wrapped line
    // With the first one this makes 13 words, enough at 32 points to wrap several times in a
    // control 300 pixels wide.
    for (int i = 0; i < 12; ++i)
        big += " word";
    StreamIn(re, "{\\rtf1\\fs64 AA\\par \\fs16 aa\\par aa\\fs64 AA\\fs16 aa\\par x\\fs64 " + big +
                     "\\fs16 y\\par aa}");
    // The top of a line is the y of its first character; the distance to the next line's top is
    // its height.
    auto top = [&](int line) {
        POINT p{};
        SendMessageW(re, EM_POSFROMCHAR, (WPARAM)&p, SendMessageW(re, EM_LINEINDEX, (WPARAM)line, 0));
        return (int)p.y;
    };
    const int lines = (int)SendMessageW(re, EM_GETLINECOUNT, 0, 0);
    // Three lines come before the long paragraph and one after it, so at least seven lines mean
    // that it takes three or more.
    ASSERT_GE(lines, 7); // the words wrap
    std::vector<int> height;
    // The last line has no successor to measure against. It is the small "aa", which the
    // comparison does not need.
    for (int l = 0; l + 1 < lines; ++l)
        height.push_back(top(l + 1) - top(l));
    // The first two paragraphs hold a single size each and serve as the measures for the rest.
    const int large = height[0], small = height[1];
    EXPECT_GT(large, small);
    EXPECT_EQ(height[2], large); // small, large, small
    for (int l = 3; l + 1 < lines; ++l)
        EXPECT_EQ(height[(size_t)l], large) << "wrapped line " << l;
}

TEST_F(RichEditTest, PlainTextLimitAndDefaultFormat) {
    SendMessageW(re, EM_EXLIMITTEXT, 0, 10);
    EXPECT_EQ(SendMessageW(re, EM_GETLIMITTEXT, 0, 0), 10);
    // Sixteen characters are offered, and the result counts the ten that fitted.
    EXPECT_EQ(StreamIn(re, "0123456789abcdef", SF_TEXT), 10);
    EXPECT_EQ(Text(re), u"0123456789");
    // The limit has to be raised again, or the two lines streamed below would be cut after ten
    // characters.
    SendMessageW(re, EM_EXLIMITTEXT, 0, 100);

    CHARFORMATW cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    cf.yHeight = 200;
    cf.crTextColor = RGB(0, 0, 128);
    std::u16string face = u"Courier New";
    // No terminator is copied; the zeroed structure supplies it.
    std::copy(face.begin(), face.end(), cf.szFaceName);
    // The default format is set before the stream because plain text brings no format and takes
    // this one.
    ASSERT_TRUE(SendMessageW(re, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf));
    StreamIn(re, "line one\r\nline two", SF_TEXT);
    EXPECT_EQ(Text(re), u"line one\r\nline two");
    // Position 9 is the first character of the second line: "line one" fills 0 to 7 and the CR is
    // 8. The format must reach past the line end.
    CHARFORMATW got = FormatAt(re, 9);
    EXPECT_EQ(got.crTextColor, RGB(0, 0, 128));
    EXPECT_EQ(got.yHeight, 200);
    EXPECT_EQ(std::u16string(got.szFaceName), u"Courier New");
    CHARFORMATW def{};
    def.cbSize = sizeof(def);
    SendMessageW(re, EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&def);
    EXPECT_EQ(def.crTextColor, RGB(0, 0, 128));
    // Too small a structure is refused.
    cf.cbSize = 8;
    EXPECT_FALSE(SendMessageW(re, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf));
}

TEST_F(RichEditTest, ThePitchOfTheFormatChoosesTheFont) {
    // A face that is not installed, asked for in fixed pitch, shows every
    // character as wide as the next: columns of text line up.
    struct Case {
        // The value goes in as it is and must come back unchanged from FormatAt, so the choice of
        // a font may not overwrite it.
        BYTE pitchAndFamily;
        bool alike;
    } const cases[] = {{FIXED_PITCH, true}, {FIXED_PITCH | FF_MODERN, true}, {0, false}, {VARIABLE_PITCH, false}};
    for (const Case& c : cases) {
        CHARFORMATW cf{};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_FACE | CFM_SIZE;
        cf.yHeight = 160;
        cf.bPitchAndFamily = c.pitchAndFamily;
        const std::u16string face = u"SANS SERIF";
        std::copy(face.begin(), face.end(), cf.szFaceName);
        // The pitch must be in the default format before the text arrives, since the stream is
        // plain.
        ASSERT_TRUE(SendMessageW(re, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf));
        StreamIn(re, "iiiiiiii\r\nWWWWWWWW\r\n", SF_TEXT);
        EXPECT_EQ(FormatAt(re, 0).bPitchAndFamily, c.pitchAndFamily);
        POINT narrowEnd{}, wideEnd{};
        // Position 8 is the end of the eight narrow letters. The second line starts at 9, so 17 is
        // the end of the eight wide ones. Equal x values mean equal widths.
        SendMessageW(re, EM_POSFROMCHAR, (WPARAM)&narrowEnd, 8);
        SendMessageW(re, EM_POSFROMCHAR, (WPARAM)&wideEnd, 17);
        EXPECT_EQ(narrowEnd.x == wideEnd.x, c.alike) << int(c.pitchAndFamily) << ": " << narrowEnd.x << " and "
                                                     << wideEnd.x;
    }
}

TEST_F(RichEditTest, ScrollBarsShowWhileThereIsSomethingToScroll) {
    // Made with both bars, not wrapping, as the decode pane.
    HWND pane = Make(WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 200, 120,
                     RICHEDIT_CLASSW, 220);
    // With no device, a line width of 1 turns wrapping off and 0 wraps to the window. Wrapped text
    // would never need the horizontal bar.
    SendMessageW(pane, EM_SETTARGETDEVICE, 0, 1);
    // Whether a bar is shown is read from the window style, where the control has to set and clear
    // the bits.
    auto bars = [&] { return (DWORD)GetWindowLongW(pane, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
    const std::string wide(80, 'W'), tall = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "line " + std::to_string(i) + "\r\n";
        return s;
    }();
    // The cases run on one control in this order, so bars must also disappear again: from both to
    // none at the end, and from one to the other between the long line and the many lines.
    struct Case {
        const char* what;
        std::string text;
        DWORD bars;
    } const cases[] = {
        {"empty", "", 0},
        {"a short line", "short", 0},
        {"a line wider than the window", wide, WS_HSCROLL},
        {"more lines than the window holds", tall, WS_VSCROLL},
        {"both", tall + wide, WS_HSCROLL | WS_VSCROLL},
        {"empty again", "", 0},
    };
    for (const Case& c : cases) {
        StreamIn(pane, c.text, SF_TEXT);
        EXPECT_EQ(bars(), c.bars) << c.what;
    }
    // The decode pane's stream: a wide decoding, then an empty one.
    std::string decoding;
    // These lines end in \\line, so this also checks that breaks inside a paragraph count towards
    // the height.
    for (int i = 0; i < 40; ++i)
        decoding += "\\cf1 line " + std::to_string(i) + "\\line ";
    StreamIn(pane, kHeader + decoding + wide + kEnd);
    EXPECT_EQ(bars(), DWORD(WS_HSCROLL | WS_VSCROLL)) << "a decoding";
    StreamIn(pane, kHeader + kEnd);
    EXPECT_EQ(bars(), 0u) << "an empty decoding";
    // The horizontal bar moves the text: the first character goes left.
    StreamIn(pane, wide, SF_TEXT);
    POINT before{}, after{};
    SendMessageW(pane, EM_POSFROMCHAR, (WPARAM)&before, 0);
    SendMessageW(pane, WM_HSCROLL, SB_PAGERIGHT, 0);
    SendMessageW(pane, EM_POSFROMCHAR, (WPARAM)&after, 0);
    EXPECT_LT(after.x, before.x);
    SCROLLINFO si{sizeof si, SIF_POS};
    GetScrollInfo(pane, SB_HORZ, &si);
    // The bar's position is in pixels: it equals the distance the text moved.
    EXPECT_EQ(si.nPos, before.x - after.x);
    SendMessageW(pane, WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(pane, EM_POSFROMCHAR, (WPARAM)&after, 0);
    EXPECT_EQ(after.x, before.x);
}

// Computes the widest line from character positions and compares it with the range the bar
// reports, first without and then with wrapping.
TEST_F(RichEditTest, TheHorizontalBarSpansTheWidestLine) {
    // Lines with tabs, not wrapped, and a paragraph wrapped to the window
    // (at spaces, and inside a word wider than the window): the bar's range
    // is the widest line's characters, spaces that hang past the edge left
    // out.
    HWND pane = Make(WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 200, 120, RICHEDIT_CLASSW, 220);
    auto x = [&](int cp) {
        POINT p{};
        SendMessageW(pane, EM_POSFROMCHAR, (WPARAM)&p, cp);
        return (int)p.x;
    };
    // The maximum is the last position inside the range, so one more gives the width in pixels.
    auto range = [&] {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE;
        GetScrollInfo(pane, SB_HORZ, &si);
        return si.nMax + 1;
    };
    SendMessageW(pane, EM_SETTARGETDEVICE, 0, 1);
    // The second line starts with two tabs, so its width depends on tab stops rather than on its
    // single letter.
    StreamIn(pane, "a\tb\r\n\t\tc\r\nWWWW WWWW\r\nx", SF_TEXT);
    int widest = 0;
    for (int l = 0; l < 4; ++l) {
        const int start = (int)SendMessageW(pane, EM_LINEINDEX, (WPARAM)l, 0);
        // EM_LINELENGTH takes a character position, not a line number, hence the detour by
        // EM_LINEINDEX.
        const int length = (int)SendMessageW(pane, EM_LINELENGTH, (WPARAM)start, 0);
        // A difference of two positions in the same line, so the left margin and any scrolling
        // cancel out.
        widest = std::max(widest, x(start + length) - x(start));
    }
    EXPECT_GT(widest, x(1) - x(0)); // the tabs count
    EXPECT_EQ(range(), widest);

    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "wide words   ";
    text += std::string(60, 'W') + " end";
    StreamIn(pane, text, SF_TEXT);
    // One entry more than there are characters, for the position behind the last one.
    std::vector<int> unwrapped(text.size() + 1);
    for (size_t cp = 0; cp <= text.size(); ++cp)
        unwrapped[cp] = x((int)cp);
    // The positions were taken before wrapping is switched on. In a wrapped paragraph the end of
    // one line is the start of the next, whose x is back at the left, so widths could not be
    // measured there.
    SendMessageW(pane, EM_SETTARGETDEVICE, 0, 0);
    const int lines = (int)SendMessageW(pane, EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(lines, 3);
    widest = 0;
    for (int l = 0; l < lines; ++l) {
        const int start = (int)SendMessageW(pane, EM_LINEINDEX, (WPARAM)l, 0);
        const int length = (int)SendMessageW(pane, EM_LINELENGTH, (WPARAM)start, 0);
        // Offsets of the wrapped lines are looked up in the unwrapped positions: the breaks come
        // from the new layout, the widths from the old one.
        widest = std::max(widest, unwrapped[(size_t)(start + length)] - unwrapped[(size_t)start]);
    }
    EXPECT_EQ(range(), widest);
}

// Moves the caret in several ways and checks that the pane scrolled to show it, then tests
// scrolling by characters and by the bar.
TEST_F(RichEditTest, CaretSelectionAndLineScrollMoveTheTextSideways) {
    HWND pane = Make(WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 200, 120, RICHEDIT_CLASSW, 220);
    SendMessageW(pane, EM_SETTARGETDEVICE, 0, 1);
    const std::u16string wide(80, u'W');
    SetWindowTextW(pane, (u"short\r\n" + wide + u"\r\nend").c_str());
    // "short" and its CR take positions 0 to 5, so the wide line runs from 6 to 86.
    const int wideStart = (int)SendMessageW(pane, EM_LINEINDEX, 1, 0), wideEnd = wideStart + 80;
    RECT client;
    GetClientRect(pane, &client);
    auto x = [&](int cp) {
        POINT p{};
        SendMessageW(pane, EM_POSFROMCHAR, (WPARAM)&p, cp);
        return (int)p.x;
    };
    // In view means within the client width; characters scrolled out to the left have a negative
    // x.
    auto shown = [&](int cp) { return x(cp) >= 0 && x(cp) <= client.right; };
    // The order counts: the first argument stays put and the second is the caret, which may lie
    // before it. The pane follows the caret.
    auto select = [&](int anchor, int caret) { SendMessageW(pane, EM_SETSEL, (WPARAM)anchor, caret); };
    // Sent straight to the pane, so the test does not depend on which window has the focus.
    auto key = [&](WPARAM vk) { SendMessageW(pane, WM_KEYDOWN, vk, 0); };
    // The typing case stands last because it lengthens the line; before it, wideEnd is still the
    // position the End key must reach.
    const struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<int> inView; // characters that must be shown
    } cases[] = {
        {"caret set at the end of the wide line", [&] { select(wideEnd, wideEnd); }, {wideEnd}},
        {"caret set back at its start", [&] { select(wideStart, wideStart); }, {wideStart}},
        {"End key", [&] { key(VK_END); }, {wideEnd}},
        {"Home key", [&] { key(VK_HOME); }, {wideStart}},
        {"a selection in the middle, caret at its end",
         [&] { select(wideStart + 40, wideStart + 45); },
         {wideStart + 40, wideStart + 45}},
        {"a selection reaching back to the start, caret at its start",
         [&] { select(wideEnd, wideStart + 60); },
         {wideStart + 60}},
        {"typing at the end of the line",
         [&] {
             select(wideEnd, wideEnd);
             // Scrolls away from the caret without moving it, so it must be the typing that brings
             // it back into view.
             SendMessageW(pane, EM_LINESCROLL, (WPARAM)-1000, 0);
             SendMessageW(pane, WM_CHAR, u'x', 0);
         },
         {wideEnd + 1}},
    };
    for (const Case& c : cases) {
        // Gives the cases a common start: scrolled to the left with the caret at column 20, so
        // that none profits from where the one before it ended.
        SendMessageW(pane, WM_HSCROLL, SB_LEFT, 0);
        select(wideStart + 20, wideStart + 20);
        c.act();
        for (int cp : c.inView)
            EXPECT_TRUE(shown(cp)) << c.what << ": character " << cp << " at " << x(cp);
    }

    // EM_LINESCROLL moves by characters sideways and by lines down.
    SendMessageW(pane, WM_HSCROLL, SB_LEFT, 0);
    // The reference for the moves below, taken while the text is scrolled fully left.
    const int start = x(wideStart);
    EXPECT_TRUE(SendMessageW(pane, EM_LINESCROLL, 5, 0));
    const int moved = start - x(wideStart);
    EXPECT_GT(moved, 0);
    // Position 0 is in the short first line and started at the same x, so it must have moved by
    // the same distance.
    EXPECT_EQ(x(0), start - moved) << "every line moves";
    SendMessageW(pane, EM_LINESCROLL, 5, 0);
    // Twice the count gives twice the distance: the step is a fixed width.
    EXPECT_EQ(start - x(wideStart), 2 * moved) << "a count of characters";
    // Undoes both moves of 5 and must land exactly where they began.
    SendMessageW(pane, EM_LINESCROLL, (WPARAM)-10, 0);
    EXPECT_EQ(x(wideStart), start);
    // The horizontal bar: arrows a step, its far end the end of the widest line.
    SendMessageW(pane, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_LT(x(wideStart), start);
    SendMessageW(pane, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_TRUE(shown(wideEnd));
    // The line is wider than the pane, so its two ends cannot both be in view.
    EXPECT_FALSE(shown(wideStart));
}

// SAPI is at 0 to 3, sapi at 5 to 8, Sapis at 10 to 14, the CR at 15 and TEI at 16 to 18.
TEST_F(RichEditTest, FindsForwardBackwardByCaseAndWord) {
    SetWindowTextW(re, u"SAPI sapi Sapis\r\nTEI");
    // A match must lie wholly inside the range. Backwards from 9 the word at 5 just fits, as it
    // ends at 9; from 8 it no longer does, and the one at 0 is found. A CR in the search text
    // matches a paragraph end, and an empty text finds nothing.
    struct Case {
        const char16_t* what;
        DWORD flags;
        LONG from, to;
        int want;
    } cases[] = {
        {u"sapi", FR_DOWN, 0, -1, 0},
        {u"sapi", FR_DOWN | FR_MATCHCASE, 0, -1, 5},
        {u"sapi", FR_DOWN, 1, -1, 5},
        {u"sapi", FR_DOWN | FR_WHOLEWORD, 6, -1, -1}, // "Sapis" is not the whole word
        {u"sapi", 0, 15, 0, 10},                      // backwards from the end
        {u"sapi", 0, 9, 0, 5},                        // ends at the start of the range
        {u"sapi", 0, 8, 0, 0},
        {u"TEI", FR_DOWN, 0, 10, -1}, // outside the range
        {u"\rTEI", FR_DOWN, 0, -1, 15},
        {u"", FR_DOWN, 0, -1, -1},
    };
    for (auto& c : cases)
        EXPECT_EQ(Find(re, c.what, c.flags, c.from, c.to), c.want) << (int)c.from << c.flags;
    // Sent directly instead of through Find, because the structure also receives the bounds of the
    // match, the end being one past its last character.
    FINDTEXTEXW ft{};
    ft.chrg = CHARRANGE{0, -1};
    ft.lpstrText = u"TEI";
    EXPECT_EQ(SendMessageW(re, EM_FINDTEXTEXW, FR_DOWN, (LPARAM)&ft), 16);
    EXPECT_EQ(ft.chrgText.cpMin, 16);
    EXPECT_EQ(ft.chrgText.cpMax, 19);
}

// Words start at 0, 6 and 11, and the text ends at 16; the expected ranges below follow from that.
TEST_F(RichEditTest, SelectionByMessagesMouseAndKeys) {
    SetWindowTextW(re, u"alpha beta gamma");
    SendMessageW(re, EM_SETSEL, 6, 10);
    WCHAR buf[32] = {};
    EXPECT_EQ(SendMessageW(re, EM_GETSELTEXT, 0, (LPARAM)buf), 4);
    EXPECT_EQ(std::u16string(buf), u"beta");
    // An end of -1 stands for the end of the text, so this selects all 16 characters.
    SendMessageW(re, EM_SETSEL, 0, -1);
    CHARRANGE r{};
    SendMessageW(re, EM_EXGETSEL, 0, (LPARAM)&r);
    EXPECT_EQ(r.cpMin, 0);
    EXPECT_EQ(r.cpMax, 16);
    // A start of -1 drops the selection, leaving an empty range.
    SendMessageW(re, EM_SETSEL, (WPARAM)-1, 0);
    SendMessageW(re, EM_EXGETSEL, 0, (LPARAM)&r);
    EXPECT_EQ(r.cpMin, r.cpMax);

    // A double click selects the word under the mouse; Ctrl+C copies it.
    POINT p{};
    // Position 8 is inside "beta"; the 3 pixels added below move the click from the top edge of
    // the line into it.
    SendMessageW(re, EM_POSFROMCHAR, (WPARAM)&p, 8);
    kit::DoubleClickAt(re, p.x, p.y + 3);
    SendMessageW(re, EM_EXGETSEL, 0, (LPARAM)&r);
    EXPECT_EQ(r.cpMin, 6);
    EXPECT_EQ(r.cpMax, 10);
    // The key press that follows goes to the focused window, so the click must have given re the
    // focus.
    EXPECT_EQ(GetFocus(), re);
    kit::PressKey('C', kit::kCtrl);
    ASSERT_TRUE(OpenClipboard(top));
    auto* clip = (const WCHAR*)GlobalLock(GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(std::u16string(clip), u"beta");
    // Balances the lock. The memory belongs to the clipboard and is not freed here.
    GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    // Shift+End extends from the caret; Ctrl+A takes everything.
    SendMessageW(re, EM_SETSEL, 11, 11);
    // The anchor stays at 11 and the caret goes to the end of the line, 16.
    kit::PressKey(VK_END, kit::kShift);
    SendMessageW(re, EM_EXGETSEL, 0, (LPARAM)&r);
    EXPECT_EQ(r.cpMin, 11);
    EXPECT_EQ(r.cpMax, 16);
    kit::PressKey('A', kit::kCtrl);
    SendMessageW(re, EM_EXGETSEL, 0, (LPARAM)&r);
    EXPECT_EQ(r.cpMax - r.cpMin, 16);
    // Read-only: typing changes nothing.
    kit::TypeText(u"xyz");
    // The fixture made re with ES_READONLY, which stops typing but did not stop selecting and
    // copying above.
    EXPECT_EQ(Text(re), u"alpha beta gamma");
}

TEST_F(RichEditTest, EditableControlTypesAndNotifies) {
    HWND ed = Make(ES_MULTILINE, 200, 60, RICHEDIT_CLASSW, 210);
    ClearLog();
    // A rich edit control sends EN_CHANGE only when the event mask asks for it, so this has to
    // come before the typing.
    SendMessageW(ed, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // The click gives the control the focus that TypeText and PressKey need.
    kit::Click(ed);
    kit::TypeText(u"ab");
    kit::PressKey(VK_BACK);
    kit::TypeText(u"c");
    EXPECT_EQ(Text(ed), u"ac");
    int changes = 0;
    for (auto& e : Entries(WM_COMMAND, top))
        if ((HWND)e.lp == ed && HIWORD(e.wp) == EN_CHANGE) ++changes;
    // Four edits: a, b, the backspace and c.
    EXPECT_EQ(changes, 4);
    // The state can also be switched on later; the d typed next must be dropped.
    SendMessageW(ed, EM_SETREADONLY, TRUE, 0);
    kit::TypeText(u"d");
    EXPECT_EQ(Text(ed), u"ac");
}

TEST_F(RichEditTest, WrapsToTheWindowOrNotAndScrollsToNewText) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word ";
    StreamIn(re, words, SF_TEXT);
    // Kept to compare with the count after wrapping has been switched off and on again.
    int wrapped = (int)SendMessageW(re, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(wrapped, 2);
    // Wrapped lines start at word starts.
    for (int l = 1; l < wrapped; ++l) {
        // "word " has five characters, so word starts are the multiples of 5; another remainder
        // means a break inside a word.
        int start = (int)SendMessageW(re, EM_LINEINDEX, (WPARAM)l, 0);
        EXPECT_EQ(start % 5, 0) << l;
    }
    SendMessageW(re, EM_SETTARGETDEVICE, 0, 1);
    EXPECT_EQ(SendMessageW(re, EM_GETLINECOUNT, 0, 0), 1);
    SendMessageW(re, EM_SETTARGETDEVICE, 0, 0);
    // Switching back must give the very same layout as before.
    EXPECT_EQ(SendMessageW(re, EM_GETLINECOUNT, 0, 0), wrapped);

    // Appending at the end keeps the new text in view.
    SetWindowTextW(re, u"");
    for (int i = 0; i < 60; ++i) {
        SendMessageW(re, EM_SETSEL, (WPARAM)-1, -1);
        // This length counts line ends twice, so after the first pass it exceeds the last position
        // in the control. The selection that follows must be cut back to the end for the line to
        // be appended.
        int n = (int)SendMessageW(re, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(re, EM_SETSEL, (WPARAM)n, n);
        // The control is read-only, which stops the user's typing but not this message.
        SendMessageW(re, EM_REPLACESEL, FALSE, (LPARAM)u"a line\r\n");
    }
    int first = (int)SendMessageW(re, EM_GETFIRSTVISIBLELINE, 0, 0);
    // 60 lines were added, and far fewer fit in 200 pixels.
    EXPECT_GT(first, 40);
    // Far more than there is to scroll: the move stops at the first line.
    SendMessageW(re, EM_LINESCROLL, 0, -1000);
    EXPECT_EQ(SendMessageW(re, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(re, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    // One notch of the wheel towards the user moves the text by three lines.
    EXPECT_EQ(SendMessageW(re, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

// Prints the text page by page the way an application does: each call returns the first character
// that did not fit, and the next page starts there.
TEST_F(RichEditTest, FormatRangePrintsAcrossPagesIntoAPdf) {
    std::string rtf = kHeader;
    for (int i = 0; i < 150; ++i)
        rtf += "\\cf1 Record line " + std::to_string(i) + "\\line ";
    rtf += kEnd;
    // Raised before streaming so that the 150 lines are not cut short.
    SendMessageW(re, EM_EXLIMITTEXT, 0, 1 << 20);
    StreamIn(re, rtf);
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/qx_richedit_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string pdf = std::string(tmpl) + "/out.pdf";
    HDC dc = qx::gdi::CreatePdfPrinterDC(pdf.c_str(), 2100, 2970, false);
    ASSERT_NE(dc, nullptr);
    DOCINFOW di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = u"decode";
    ASSERT_GT(StartDocW(dc, &di), 0);
    // EM_FORMATRANGE works in twips, 1440 to the inch. A page 4960 dots wide at 600 dots per inch
    // gives 11904. Multiplying first keeps the integer division from losing whole inches.
    int width = GetDeviceCaps(dc, PHYSICALWIDTH) * 1440 / GetDeviceCaps(dc, LOGPIXELSX);
    int height = GetDeviceCaps(dc, PHYSICALHEIGHT) * 1440 / GetDeviceCaps(dc, LOGPIXELSY);
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc;
    fr.rcPage = RECT{0, 0, width, height};
    GETTEXTLENGTHEX gl{GTL_DEFAULT, 1200};
    // Counts line ends once, in the same positions that EM_FORMATRANGE returns. The longer
    // WM_GETTEXTLENGTH would keep the loop waiting for characters that do not exist.
    int len = (int)SendMessageW(re, EM_GETTEXTLENGTHEX, (WPARAM)&gl, 0);
    LONG cp = 0;
    int pages = 0;
    // The page count bounds the loop should the text never reach its end.
    while (cp < len && pages < 20) {
        StartPage(dc);
        // Set anew for each page because the call overwrites the bottom with the height it used.
        // The margins of 720 twips above and below are half an inch.
        fr.rc = RECT{1000, 720, width - 1720, height - 720};
        fr.chrg = CHARRANGE{cp, -1};
        // Measuring alone gives the same break as printing.
        FORMATRANGE probe = fr;
        // FALSE measures without drawing. It gets a copy, so what it writes to the rectangle does
        // not change the area used for printing.
        LONG measured = (LONG)SendMessageW(re, EM_FORMATRANGE, FALSE, (LPARAM)&probe);
        LONG next = (LONG)SendMessageW(re, EM_FORMATRANGE, TRUE, (LPARAM)&fr);
        EXPECT_EQ(measured, next);
        // Without progress the same page would be printed again and again, so the test stops here.
        ASSERT_GT(next, cp);
        EXPECT_LE(fr.rc.bottom, height - 720);
        // The bottom now tells how far the text reached: below the top margin, so something was
        // laid out, and not past the lower one.
        EXPECT_GT(fr.rc.bottom, 720);
        cp = next;
        EndPage(dc);
        ++pages;
    }
    // A null range makes the control release what it cached for this device, so it comes before
    // the device is deleted.
    SendMessageW(re, EM_FORMATRANGE, FALSE, 0);
    EndDoc(dc);
    DeleteDC(dc);
    EXPECT_GE(pages, 2);
    // pdftotext reads the pages back.
    std::string cmd = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    // This proves that a shell was started. If pdftotext cannot run, the text stays empty and the
    // searches below fail.
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, got);
    pclose(f);
    size_t formFeeds = (size_t)std::count(text.begin(), text.end(), '\f');
    // The tool puts a form feed between pages, so fewer of them would mean that pages are missing
    // from the file.
    EXPECT_GE(formFeeds, (size_t)pages - 1);
    EXPECT_NE(text.find("Record line 0"), std::string::npos);
    // The first and the last record together show that the output covers the text from end to end.
    EXPECT_NE(text.find("Record line 149"), std::string::npos);
    // tmpl holds the real directory name by now; the PDF goes with it.
    std::filesystem::remove_all(tmpl);
}

} // namespace

// The TR-069 pages of group "VL 1": the six layouts' configuration and
// result rows with their stop rules, the export, and the JSON listing.
#include "ipservice_host.h"

#include "spreadsheet.h"
#include "tr069_data.h"

namespace ipservicetest {
namespace tr069_test {

// The grids for the settings, the results and the JSON check, in the order they are usually
// requested from Show.
constexpr int kConfig = 7376, kResult = 7404, kJson = 7405;

// Where each layout keeps its result block, internet check, second PPP
// and JSON check, and how long its body is.
struct Layout {
    // All offsets count from the start of the body. A zero in ppp or json means that the layout
    // has no such part. The internet check needs no member, as it begins 623 bytes into the result
    // block in the layouts that have one.
    WORD type;
    size_t result, ppp, json, size;
};
// 415 ends where the internet check would begin. In the later layouts the check grows, so the
// second PPP moves from 870 to 916 within the block. The JSON part follows four bytes after it
// (132 + 916 + 4 = 1052) and takes 244 bytes of addresses and status plus 2048 of response.
const Layout kLayouts[] = {
    {415, 52, 0, 0, 52 + 623},
    {434, 132, 132 + 870, 0, 132 + 873},
    {574, 132, 132 + 870, 1006, 1006 + 244 + 2048},
    {584, 132, 132 + 887, 1023, 1023 + 244 + 2048},
    {596, 132, 132 + 902, 1038, 1038 + 244 + 2048},
    {632, 132, 132 + 916, 1052, 1052 + 244 + 2048},
};
// A type that is not in the table gets the layout of 415, so a new layout has to be added above
// before a test can use it. The reference stays valid because the table lives as long as the
// program.
const Layout& LayoutOf(WORD type) {
    for (const Layout& l : kLayouts)
        if (l.type == type) return l;
    return kLayouts[0];
}

// A record whose connection and provisioning went well, without servers or
// numbers; the tests set what they look at.
Bytes Tr069(WORD type) {
    const Layout& l = LayoutOf(type);
    Bytes b(l.size, 0);
    // Byte 0 switches TR-069 on. In the result block, byte 0 says that there is data, byte 1 that
    // the connection succeeded, and byte 6 that the provisioning did; byte 7 holds the cause once
    // byte 6 is 0.
    b[0] = 1;
    const size_t r = l.result;
    b[r + 0] = 1;
    b[r + 1] = 1;
    b[r + 5] = 1;
    b[r + 6] = 1;
    return b;
}

TEST_P(IpServicePages, Tr069ExamplesOfTheFirstAndLaterLayouts) {
    // 434: connection failed with error 2, empty texts.
    Bytes b = Tr069(434);
    // Encryption off, connection failed, and the error code in the byte after it. No grid ids are
    // passed below, since this example looks at the export alone. Empty texts still get their
    // lines, and the error is the last line.
    b[1] = 0;
    b[132 + 1] = 0;
    b[132 + 2] = 2;
    Show(434, b, u"VL 1", {}, u"TR-069");
    EXPECT_EQ(lines, (Lines{u"TR-069;", u";Use TR-069:;On;", u";Encryption:;Off;", u";ACS server:;",
                            u";Internet URL:;", u";Connection:;FAIL;", u";Error:;Connection error;"}));

    // 596: on, encrypted, OK, one number, the internet check with a line ID.
    b = Tr069(596);
    b[1] = 1;
    // c is the start of the internet check within the body. In 596 the session category is at c +
    // 242 and the access at c + 243, one byte later than in 434 and 574. The flag at c + 248
    // brings in the two line ID rows, even with empty texts.
    const size_t r = 132, c = r + 623;
    b[r + 10] = 1;
    b[c] = 1;
    b[c + 242] = 1;
    b[c + 243] = 1;
    b[c + 248] = 1;
    const std::vector<Rows> grids = Show(596, b, u"VL 1", {kConfig, kResult}, u"TR-069");
    EXPECT_EQ(lines, (Lines{u"TR-069;", u";Use TR-069:;On;", u";Encryption:;On;", u";ACS server:;",
                            u";Internet URL:;", u";Connection:;OK;", u";Number 1:;", u";Original URL:;",
                            u";Session category:;Standard user session;", u";Internet access:;Ok;",
                            u";Reseller connection:;No;", u";Line ID:;", u";Line ID Hash:;"}));
    // The page shows the same items.
    ASSERT_EQ(grids[1].size(), lines.size() - 5 + 1);
    EXPECT_EQ(grids[1][1], (std::vector<std::u16string>{u"Connection:", u"OK"}));
    EXPECT_EQ(grids[1].back(), (std::vector<std::u16string>{u"Line ID Hash:", u""}));
}

// One case per row: a type, what is set in its result block (offsets from
// the block) and the result items expected on the page and in the export.
struct ResultCase {
    const char* name;
    WORD type;
    // Applied on top of Tr069(), so a case lists just the bytes that differ from a good
    // connection, and a 0 here clears one that Tr069() had set.
    std::vector<std::pair<size_t, BYTE>> set;
    std::vector<std::u16string> page, csv; // labels and values, "label=value"
};

// Brings the grid into the same "label=value" form as the export, so that both can be compared
// with plain lists. Row 0 is the heading and is skipped.
std::vector<std::u16string> Items(const Rows& rows) {
    std::vector<std::u16string> out;
    for (size_t i = 1; i < rows.size(); ++i)
        out.push_back(rows[i][0] + u"=" + rows[i][1]);
    return out;
}
// The counterpart for export lines; skip is the number of title and setting lines in front of the
// results.
std::vector<std::u16string> Items(const Lines& lines, size_t skip) {
    std::vector<std::u16string> out;
    for (size_t i = skip; i < lines.size(); ++i) {
        const std::u16string& l = lines[i];
        // The line starts with a semicolon, so the search begins at 1 to find the one after the
        // label. ";HTTP code:;404;" gives the label "HTTP code:" and the value "404;", which then
        // loses its final semicolon. ";Number 1:;" ends at that second semicolon and gives an
        // empty value.
        const size_t second = l.find(u';', 1);
        const std::u16string label = l.substr(1, second - 1);
        std::u16string value = second + 1 < l.size() ? l.substr(second + 1) : u"";
        if (!value.empty() && value.back() == u';') value.pop_back();
        out.push_back(label + u"=" + value);
    }
    return out;
}

// The page and the export follow separate stop rules, and for 434 they differ, which is why each
// case carries two lists. For the other layouts the two lists are equal.
TEST_P(IpServicePages, Tr069ResultRulesOfEachLayout) {
    const size_t c4 = 623;          // internet check, first form
    // Two-byte numbers have their low byte first: 0x94, 0x01 is 0x0194, or 404. The access byte of
    // the internet check reads 1 as "Ok", 0 as "Not ok" and 2 as "Not possible". It lies at c4 +
    // 242 in 434 and 574 but at c4 + 243 in 584, where the reseller byte follows at c4 + 244; that
    // byte also turns access 3 from "BNG (unknown)" into "BNG (Reseller)".
    const ResultCase cases[] = {
        {"no data, 434 goes on with the second PPP", 434,
         {{0, 0}, {5, 0}, {870, 1}, {871, 1}},
         {u"Connection:=No data available", u"Second PPP:=OK"},
         {u"Connection:=No data available", u"Second PPP:=OK"}},
        {"no data ends a later record", 574,
         {{0, 0}, {5, 0}, {870, 1}, {871, 1}},
         {u"Connection:=No data available"},
         {u"Connection:=No data available"}},
        {"error 10 with its HTTP code", 415,
         {{1, 0}, {2, 10}, {3, 0x94}, {4, 0x01}},
         {u"Connection:=FAIL", u"Error:=Unrecognized HTTP code", u"HTTP code:=404"},
         {u"Connection:=FAIL", u"Error:=Unrecognized HTTP code", u"HTTP code:=404"}},
        {"434: the page goes on after a failed connection, the export does not", 434,
         {{1, 0}, {2, 2}, {8, 1}, {9, 0}, {10, 1}},
         {u"Connection:=FAIL", u"Error:=Connection error", u"Access:=BNG", u"Number 1:="},
         {u"Connection:=FAIL", u"Error:=Connection error"}},
        {"a later layout ends everything at a failed connection", 632,
         {{1, 0}, {2, 10}, {3, 0x94}, {4, 0x01}, {916, 1}},
         {u"Connection:=FAIL", u"Error:=Unrecognized HTTP code", u"HTTP code:=404"},
         {u"Connection:=FAIL", u"Error:=Unrecognized HTTP code", u"HTTP code:=404"}},
        {"failed provisioning, first cause table", 415,
         {{6, 0}, {7, 2}, {8, 1}, {9, 3}},
         {u"Connection:=OK", u"Access:=BNG (unknown)", u"Status:=FAIL", u"Cause:=ZODOV locked by ACS"},
         {u"Connection:=OK", u"Access:=BNG (unknown)", u"Status:=FAIL", u"Cause:=ZODOV locked by ACS"}},
        {"access 3 by the reseller byte of a later layout, check absent", 584,
         {{8, 1}, {9, 3}, {6, 0}, {7, 4}, {c4 + 244, 1}},
         {u"Connection:=OK", u"Access:=BNG (Reseller)", u"Status:=FAIL", u"Cause:=EasyLogin is disabled"},
         {u"Connection:=OK", u"Access:=BNG (Reseller)", u"Status:=FAIL", u"Cause:=EasyLogin is disabled"}},
        {"434 session category 0 with access ok: the export has no category", 434,
         {{c4, 1}, {c4 + 241, 0}, {c4 + 242, 1}, {c4 + 243, 0}},
         {u"Connection:=OK", u"Original URL:=", u"Session category:=Unknown", u"Redirect URL:=",
          u"Internet access:=Ok", u"Reseller connection:=No"},
         {u"Connection:=OK", u"Original URL:=", u"Internet access:=Ok", u"Reseller connection:=No"}},
        {"434 session category 251: only the export tells it", 434,
         {{c4, 1}, {c4 + 241, 251}, {c4 + 242, 0}, {c4 + 244, 4}},
         {u"Connection:=OK", u"Original URL:=", u"Internet access:=Not ok", u"Reseller connection:=No",
          u"Error cause:=Test host sent unrecognized HTTP-Code", u"Error cause:=Test URL could not be accessed"},
         {u"Connection:=OK", u"Original URL:=", u"Session category:=!!! Unknown value !!!",
          u"Internet access:=Not ok", u"Reseller connection:=No",
          u"Error cause:=Test host sent unrecognized HTTP-Code", u"Error cause:=Test URL could not be accessed"}},
        {"574: category 251 hidden in both; no reseller line unless access is ok", 574,
         {{c4, 1}, {c4 + 241, 251}, {c4 + 242, 2}},
         {u"Connection:=OK", u"Original URL:=", u"Internet access:=Not possible"},
         {u"Connection:=OK", u"Original URL:=", u"Internet access:=Not possible"}},
        {"584: the second table at its own byte; no line ID without its flag", 584,
         {{c4, 1}, {c4 + 241, 3}, {c4 + 242, 0}, {c4 + 243, 1}, {c4 + 244, 1}},
         {u"Connection:=OK", u"Original URL:=", u"Session category:=Unknown", u"Redirect URL:=",
          u"Internet access:=Ok", u"Reseller connection:=Yes"},
         {u"Connection:=OK", u"Original URL:=", u"Session category:=Unknown", u"Redirect URL:=",
          u"Internet access:=Ok", u"Reseller connection:=Yes"}},
    };
    for (const ResultCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        // A fresh record for each case, so that bytes set by one do not leak into the next.
        Bytes b = Tr069(rc.type);
        for (const auto& [offset, value] : rc.set)
            b[LayoutOf(rc.type).result + offset] = value;
        const std::vector<Rows> grids = Show(rc.type, b, u"VL 1", {kResult}, u"TR-069");
        EXPECT_EQ(Items(grids[0]), rc.page);
        // 415 has no "Internet URL:" line, so its results start one line earlier.
        EXPECT_EQ(Items(lines, rc.type == 415 ? 4 : 5), rc.csv);
    }
}

TEST_P(IpServicePages, Tr069NumbersAreClampedWithoutChangingTheRecord) {
    Bytes b = Tr069(434);
    // The count claims 12 numbers although there is room for ten, 51 bytes apart from offset 12 of
    // the block.
    b[132 + 10] = 12;
    for (size_t n = 0; n < 10; ++n)
        PutText(b, 132 + 12 + 51 * n, "0301" + std::to_string(n));
    // Opens the document by hand instead of through Show, because the record behind the page is
    // inspected afterwards.
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {viewerhost::Rec(v, 434, b)}), nullptr);
    CMDlgView* page = SelectInGroup(u"VL 1", 434);
    ASSERT_NE(page, nullptr);
    const Rows rows = viewerhost::GridTexts(PageGrid(page, kResult));
    // Number 10 is the entry with n = 9, hence "0301" followed by 9. Reading an eleventh would
    // take bytes that belong to something else.
    EXPECT_EQ(ValueOf(rows, u"Number 10:"), u"03019");
    EXPECT_EQ(ValueOf(rows, u"Number 11:"), u"<none>");
    // The body follows the record's own header, which is 4 bytes long in version 5 and 6 in the
    // others.
    const BYTE* body = reinterpret_cast<const BYTE*>(page->m_pRecord) + (v == 5 ? 4 : 6);
    EXPECT_EQ(body[132 + 10], 12); // the document's record is left as it was
    // The title and four settings, the connection, and ten numbers: the export stops at ten as
    // well.
    EXPECT_EQ(viewerhost::CsvSectionLines(ExportCsv(), u"TR-069").size(), 5u + 1u + 10u);
}

TEST_P(IpServicePages, Tr069JsonGrid) {
    Bytes b = Tr069(632);
    // The JSON part of 632, as in kLayouts. The original address is at its start, the status bytes
    // from 240 on, and the response at 244.
    const size_t j = 1052;
    PutText(b, j, "http://json.example/");
    // Access "Ok" and a cause are shown side by side: cause 3 brings in the two-byte code after
    // it, which appears as "HTTP code: 503".
    b[j + 240] = 1;
    b[j + 241] = 3;
    PutLittleW(b, j + 242, 503);
    PutText(b, j + 244, "{\n  \"status\": \"up\",\n  \"code\": 200\n}");
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {viewerhost::Rec(v, 632, b)}), nullptr);
    CSpreadSheet* json = PageGrid(SelectInGroup(u"VL 1", 632), kJson);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(viewerhost::GridTexts(json), (Rows{{u"Parameter", u"Value"},
                                                 {u"Original URL:", u"http://json.example/"},
                                                 {u"Redirect URL:", u""},
                                                 {u"JSON access:", u"Ok"},
                                                 {u"Cause:", u"HTTP code: 503"},
                                                 {u"JSON Response data", u""},
                                                 {u"status", u"up"},
                                                 {u"code", u"200"}}));
    // Row 5 is the "JSON Response data" heading, coloured across both columns to set it off from
    // the pairs below. A row added above it moves this index.
    EXPECT_EQ(json->GetItemBkColour(5, 0), RGB(203, 200, 196));
    EXPECT_EQ(json->GetItemBkColour(5, 1), RGB(203, 200, 196));
    // The JSON check is not exported.
    const Lines lines = viewerhost::CsvSectionLines(ExportCsv(), u"TR-069");
    for (const std::u16string& line : lines)
        EXPECT_EQ(line.find(u"JSON"), std::u16string::npos) << std::string(line.begin(), line.end());
}

// The listing of a response, scanned as the tester writes it.
TEST(Tr069Json, ResponseListing) {
    // The closing brace ends the listing when it is the first character of a line. With blanks
    // before it, the line is scanned like any other and adds an empty pair, as does a text without
    // quotes. Commas inside a quoted value stay, the separating one goes.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::u16string, std::u16string>> pairs;
    } cases[] = {
        {"closing brace first", "}\n\"a\": 1\n", {}},
        {"two pairs", "{\n  \"a\": \"x\",\n  \"b\": 2\n}", {{u"a", u"x"}, {u"b", u"2"}}},
        {"inner comma kept, comma before a quote kept", "{\n\"a\": \"x,y\",\n\"b\": \"z,\"\n}",
         {{u"a", u"x,y"}, {u"b", u"z,"}}},
        {"empty key", "{\n\"\": \"v\"\n}", {{u"", u"v"}}},
        {"no quote at all", "{ nothing here }", {{u"", u""}}},
        {"blanks before the closing brace do not end it", "{\n\"a\": 1\n  }", {{u"a", u"1"}, {u"", u""}}},
        {"UTF-8 value", "{\n\"city\": \"K\xc3\xb6ln\"\n}", {{u"city", u"K\u00f6ln"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are passed with their length and without a terminating zero, so the listing
        // has to respect the size.
        const Bytes bytes(c.text.begin(), c.text.end());
        std::vector<std::pair<std::u16string, std::u16string>> got;
        for (const Tr069JsonPair& p : ListTr069JsonResponse(IpBytes{bytes.data(), bytes.size()}))
            got.emplace_back(p.key.GetString(), p.value.GetString());
        EXPECT_EQ(got, c.pairs);
    }
    // All zeros: one empty pair. A 200-byte key is cut to 127. A response
    // filling the 2048 bytes without a brace ends with the text.
    const Bytes zeros(2048, 0);
    EXPECT_EQ(ListTr069JsonResponse(IpBytes{zeros.data(), zeros.size()}).size(), 1u);
    // The closing quote lies beyond the cut, yet the pair still comes out as one.
    std::string longKey = "{\n\"" + std::string(200, 'k') + "\": 1\n}";
    Bytes bytes(longKey.begin(), longKey.end());
    auto pairs = ListTr069JsonResponse(IpBytes{bytes.data(), bytes.size()});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].key.GetLength(), 127);
    // A pair line is 10 characters, so after the first two 204 whole lines fit and the 205th is
    // cut at 2048. The "beyond" pair is added after that limit and has to stay unread, though the
    // size passed includes it.
    std::string full = "{\n";
    while (full.size() < 2048)
        full += "\"k\": \"v\",\n";
    full.resize(2048);
    full += "\"beyond\": 1\n}";
    bytes.assign(full.begin(), full.end());
    pairs = ListTr069JsonResponse(IpBytes{bytes.data(), bytes.size()});
    for (const Tr069JsonPair& p : pairs)
        EXPECT_NE(p.key, CString(u"beyond"));
    // Guards the loop above, which would also pass on an empty list.
    EXPECT_GT(pairs.size(), 100u);
}

} // namespace tr069_test
} // namespace ipservicetest

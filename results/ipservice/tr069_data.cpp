/*
 * Turns the body of a TR-069 test record into label and value rows for the screen or the CSV
 * export. Each decoder looks up the record type in one constant table of layouts, checks that the
 * blocks it needs are there and appends rows to the caller's IpItems; an unknown type adds
 * nothing. Whether the items are meant for the grid changes some rows of type 434. The CSV writer
 * runs the configuration and then the result, without the JSON check. The raw JSON response takes
 * a path of its own: it is cut out behind the JSON check and then split into pairs of key and
 * value.
 */
#include "tr069_data.h"

#include "mdlgview.h"
#include "win/codepage.h"

#include <algorithm>

namespace {

// The result block starts at 132, after 52 bytes of basic configuration and the 80 of the internet
// URL. Its 623 bytes end with the proxy server's text (573 + 50), and the internet check begins
// right there.
constexpr size_t kTr069Result = 132, kTr069ResultSize = 623, kCheck = 623, kNumberCount = 10,
                 kMaxNumbers = 10;
constexpr UINT kTr069Title = 6413;

// Where a layout keeps its blocks. Offsets of the internet check and second
// PPP blocks count from the result block; 0 for a block the layout lacks.
struct Tr069Layout {
    WORD type;
    bool internetUrl;   // the configuration holds the internet URL
    bool firstCauses;   // the first table of provisioning causes
    int checkForm;      // internet check: 0 none, 1 first form, 2 second form (line ID)
    // Directly behind the internet check, so it moves with the line ID: 623 + 247 = 870 in the
    // first form, 623 + 249 + 15 = 887 with a line ID, and 623 + 249 + 2 * 22 = 916 with an ID and
    // a hash of 22 bytes each.
    size_t secondPpp;   // within the result block
    // This is the internet check's own reseller byte seen from the result block: 623 + 243 = 866,
    // or 867 in the second form.
    size_t reseller;    // within the result block: the flag of access type 3
    // Four bytes after the start of the second PPP block, counted from the body: 132 + 916 + 4 =
    // 1052 for type 632.
    size_t json;        // body offset of the JSON check
    size_t lineIdWidth; // second form: width of the line ID (and of the hash)
    bool hash;
    bool later; // a failed or empty result ends the whole record
};

// Every function here that depends on the type goes through this table, so a type without a row is
// no TR-069 record to any of them.
const Tr069Layout kTr069Layouts[] = {
    {415, false, true, 0, 0, 0, 0, 0, false, false},
    {434, true, false, 1, 870, 866, 0, 0, false, false},
    {574, true, false, 1, 870, 866, 1006, 0, false, true},
    {584, true, false, 2, 887, 867, 1023, 15, false, true},
    {596, true, false, 2, 902, 867, 1038, 15, true, true},
    {632, true, false, 2, 916, 867, 1052, 22, true, true},
};

// Compares the whole word, so a type with a flag bit set, such as 434 | 0x8000, finds no layout.
// Callers must expect null.
const Tr069Layout* Tr069LayoutOf(WORD type) {
    for (const Tr069Layout& l : kTr069Layouts)
        if (l.type == type) return &l;
    return nullptr;
}

const char16_t* const kOkFail[] = {u"FAIL", u"OK"};

CString ConnectionErrorText(BYTE code) {
    return IpCodeText(code, {u"Default", u"DNS Lookup ACS error", u"Connection error",
                             u"No recognition possible", u"Certificate not valid yet",
                             u"Certificate has expired", u"Certificate is self signed",
                             u"Certificate common name (CN) not valid", u"Certificate issue not valid",
                             u"Certificate with unknown error", u"Unrecognized HTTP code",
                             u"ZODOV locked by ACS", u"Wrong ACS ID", u"Error Backend in ACS"});
}

// The two tables number the causes differently: 2 is "ZODOV locked by ACS" in the first, which
// only type 415 uses, but "TR-069 already running" in the second.
CString Tr069CauseText(BYTE code, bool firstTable) {
    if (firstTable)
        return IpCodeText(code,
                          {u"Ok", u"No VoIP data", u"ZODOV locked by ACS", u"ACS ID not valid",
                           u"TR-069 already running", u"No VoIP configured", u"Provisioning not possible",
                           u"Walled garden, limited internet access", u"Provisioning unrecognized",
                           u"Without easy login!", u"Port not installed or unknown error!"});
    return IpCodeText(code, {u"Ok", u"No VoIP data", u"TR-069 already running", u"No VoIP configured",
                             u"EasyLogin is disabled", u"BNG line has a unknown error state",
                             u"Provisioning not possible", u"Walled garden, limited internet access",
                             u"Provisioning unrecognized", u"Indicates that reseller access is detected"});
}

// Code 3 depends on the reseller flag and is settled before the table; the empty fourth entry only
// keeps "L2BSA (Carrier)" at 4.
CString Tr069AccessTypeText(BYTE code, bool reseller) {
    if (code == 3) return CString(reseller ? u"BNG (Reseller)" : u"BNG (unknown)");
    return IpCodeText(code, {u"BNG", u"Not recognized", u"Radius (no BNG!)", u"", u"L2BSA (Carrier)",
                             u"LNS (fixed IP)", u"Narrow band"});
}

// Code 0 never reaches a table. In the first form the texts are not the codes: code 1 reads "2"
// and code 5 reads "8/9".
CString CategoryText(BYTE code, int form, bool zeroKnown) {
    if (code == 0) return CString(zeroKnown ? u"Unknown" : u"!!! Unknown value !!!");
    if (form == 1) return IpCodeText(code, {u"", u"2", u"3", u"4", u"6", u"8/9"});
    return IpCodeText(code, {u"", u"Standard user session", u"Defect line", u"Business products", u"Reseller",
                             u"Standard BNG with easy login", u"Standard BNG with user auth",
                             u"Wrong access provisioned!", u"Plattform Default session", u"Wrong user",
                             u"Wrong password", u"Setup data wrong or ppp already active!", u"L2-BSA"});
}

CString AccessText(BYTE code) {
    return IpCodeText(code, {u"Not ok", u"Ok", u"Not possible"});
}

CString ErrorCauseText(BYTE code) {
    return IpCodeText(code, {u"", u"Test address could not be resolved to IPV4 and IPV6 address",
                             u"Test address could not be connected within time window (5sec)",
                             u"Redirect, DTAG Session-Category", u"Test host sent unrecognized HTTP-Code"});
}

CString Tr069Number(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// The connection part of the result block: false when the block ends there.
bool AddTr069Connection(IpItems& items, IpBytes r, const Tr069Layout& layout, bool reseller) {
    // Only when both bytes are zero is there nothing to tell; one of them set is enough to go on
    // to the connection state.
    if (r.data[0] == 0 && r.data[5] == 0) {
        items.Add(u"Connection:", u"No data available");
        return false;
    }
    const bool connected = r.data[1] == 1;
    items.Add(u"Connection:", kOkFail[connected ? 1 : 0]);
    if (!connected) {
        items.Add(u"Error:", ConnectionErrorText(r.data[2]));
        // Code 10 is "Unrecognized HTTP code", the one error that comes with a number, held in the
        // word behind it.
        if (r.data[2] == 10) items.Add(u"HTTP code:", Tr069Number(r.Word(3)));
        // Only the screen of type 434 goes on after a failed connection.
        if (layout.firstCauses || layout.later || !items.IsGrid()) return false;
    }
    // Stands before the status check so that the access type is shown even when provisioning
    // failed.
    if (r.data[8] != 0) items.Add(u"Access:", Tr069AccessTypeText(r.data[9], reseller));
    // Only the value 1 counts as success, and success gets no row: a Status row always means
    // failure. Returning false also drops the servers and the numbers.
    if (r.data[6] != 1) {
        items.Add(u"Status:", u"FAIL");
        items.Add(u"Cause:", Tr069CauseText(r.data[7], layout.firstCauses));
        return false;
    }
    return true;
}

void AddServersAndNumbers(IpItems& items, IpBytes r) {
    if (r.data[521] != 0) items.Add(u"STUN server:", IpFixedText(r, 522, 50));
    if (r.data[572] != 0) items.Add(u"Proxy server:", IpFixedText(r, 573, 50));
    // The count byte could claim up to 255. Ten texts of 50 bytes, 51 apart, run from 12 to 520;
    // an eleventh would start at 522, in the STUN server's text.
    const int count = std::min<int>(r.data[kNumberCount], kMaxNumbers);
    for (int n = 1; n <= count; ++n) {
        CString label;
        label.Format(u"Number %d:", n);
        items.Add(label, IpFixedText(r, 12 + 51 * size_t(n - 1), 50));
    }
}

// The internet check: the block from its present flag on, within the view
// of the result block.
void AddInternetCheck(IpItems& items, IpBytes r, const Tr069Layout& layout) {
    const IpBytes c = r.Sub(kCheck);
    const size_t shift = layout.checkForm == 2 ? 1 : 0; // the second form skips a byte
    // Behind the present byte, 80 bytes of original URL and 160 of redirect URL, hence 1 + 80 +
    // 160 = 241 in the first form.
    const size_t category = 241 + shift, access = 242 + shift, reseller = 243 + shift, cause = 244 + shift;
    // The caller has checked only the 623 bytes before this block. The length asked for here takes
    // in the cause and the HTTP word after it: 247 bytes in the first form, 248 in the second.
    if (!c.Has(0, cause + 3) || c.data[0] == 0) return;
    items.Add(u"Original URL:", IpFixedText(c, 1, 80));
    const BYTE cat = c.data[category];
    // The export of type 434 has its own rule; every other form follows the screen's.
    if (!layout.later && !items.IsGrid()) {
        // In this export the category is written only if access is 0 or the reseller byte is set,
        // and code 0 reads as an unknown value. On the screen the category shows unless it is 251,
        // and 0 reads "Unknown".
        if (c.data[access] == 0 || c.data[reseller] != 0) {
            items.Add(u"Session category:", CategoryText(cat, 1, false));
            if (cat == 0) items.Add(u"Redirect URL:", IpFixedText(c, 81, 160));
        }
    } else if (cat != 251) {
        items.Add(u"Session category:", CategoryText(cat, layout.checkForm, true));
        if (cat == 0) items.Add(u"Redirect URL:", IpFixedText(c, 81, 160));
    }
    items.Add(u"Internet access:", AccessText(c.data[access]));
    // In the later layouts the reseller answer is given only when internet access is "Ok" (1);
    // type 434 always gives it.
    if (!layout.later || c.data[access] == 1)
        items.Add(u"Reseller connection:", c.data[reseller] ? u"Yes" : u"No");
    if (c.data[cause] != 0) {
        items.Add(u"Error cause:", ErrorCauseText(c.data[cause]));
        // Cause 4 adds a second row under the same label, so a search by label has to reckon with
        // two. A zero HTTP word means that no answer came, and a text replaces the number.
        if (c.data[cause] == 4) {
            const WORD http = c.Word(cause + 1);
            items.Add(u"Error cause:", http ? Tr069Number(http) : CString(u"Test URL could not be accessed"));
        }
    }
    // The length check covers both texts when there is a hash, which follows the line ID at the
    // same width. A record too short for both shows neither.
    if (layout.checkForm == 2 && c.Has(249, layout.lineIdWidth * (layout.hash ? 2 : 1)) && c.data[248] != 0) {
        items.Add(u"Line ID:", IpFixedText(c, 249, layout.lineIdWidth));
        if (layout.hash)
            items.Add(u"Line ID Hash:", IpFixedText(c, 249 + layout.lineIdWidth, layout.lineIdWidth));
    }
}

// Three bytes: present, success and exit status. The check for them is needed because the block
// may lie beyond the end of a shorter record.
void AddSecondPpp(IpItems& items, IpBytes r, size_t at) {
    if (!r.Has(at, 3) || r.data[at] == 0) return;
    const bool ok = r.data[at + 1] != 0;
    items.Add(u"Second PPP:", kOkFail[ok ? 1 : 0]);
    if (!ok)
        items.Add(u"Exit status:",
                  IpCodeText(r.data[at + 2], {u"No protocol error", u"Protocol unsupported"}));
}

// Keeps the first 127 bytes, as the tester's 128-byte buffer holds them.
std::string Cut(std::string text) {
    // Counts bytes, not characters, as it runs before the conversion to UTF-16.
    if (text.size() > 127) text.resize(127);
    return text;
}

CString FromUtf8(const std::string& text) {
    CString out;
    if (text.empty()) return out;
    // The first call only measures. Since a length is passed rather than a terminated string, n
    // counts no terminator; the string's own one ends the text for CString.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) return out;
    std::u16string wide(size_t(n), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), reinterpret_cast<LPWSTR>(wide.data()), n);
    return CString(wide.c_str());
}

CString FromAnsi(const std::string& text) {
    CString out;
    SetStringFromBytes(out, text.data(), int(text.size()));
    return out;
}

} // namespace

bool IsTr069Type(WORD wholeType) {
    return Tr069LayoutOf(wholeType) != nullptr;
}

bool IsTr069LaterType(WORD wholeType) {
    const Tr069Layout* layout = Tr069LayoutOf(wholeType);
    return layout && layout->later;
}

void DecodeTr069Config(IpBytes b, WORD wholeType, IpItems& items) {
    const Tr069Layout* layout = Tr069LayoutOf(wholeType);
    // 52 bytes are the two setting bytes and the 50 of the server name, common to all layouts. A
    // shorter body gives no rows at all.
    if (!layout || !b.Has(0, 52)) return;
    items.Add(u"Use TR-069:", IpCodeText(b.data[0], {u"Off", u"On", u"Locked by ACS"}));
    items.Add(u"Encryption:", b.data[1] ? u"On" : u"Off");
    items.Add(u"ACS server:", IpFixedText(b, 2, 50));
    if (layout->internetUrl) items.Add(u"Internet URL:", IpFixedText(b, 52, 80));
}

void DecodeTr069Result(IpBytes b, WORD wholeType, IpItems& items) {
    const Tr069Layout* layout = Tr069LayoutOf(wholeType);
    const size_t result = layout && layout->internetUrl ? kTr069Result : 52;
    if (!layout || !b.Has(result, kTr069ResultSize)) return;
    const IpBytes r = b.Sub(result);
    // Read ahead of its block because the access type row needs it. The check above does not reach
    // as far as 866, so a fallback of 0 is given for short records.
    const bool reseller = layout->reseller && r.ByteOr(layout->reseller, 0) != 0;
    const bool goesOn = AddTr069Connection(items, r, *layout, reseller);
    if (goesOn) AddServersAndNumbers(items, r);
    // The later layouts end the whole record with the result block; 434
    // still shows its internet check and second PPP.
    if (!goesOn && layout->later) return;
    if (layout->checkForm != 0) AddInternetCheck(items, r, *layout);
    if (layout->secondPpp) AddSecondPpp(items, r, layout->secondPpp);
}

void DecodeTr069JsonCheck(IpBytes b, WORD wholeType, IpItems& items) {
    const Tr069Layout* layout = Tr069LayoutOf(wholeType);
    // 244 bytes: two URLs of 80 and 160, the access and cause bytes and the HTTP word. A json
    // offset of 0 means that the layout has no such block.
    if (!layout || !layout->json || !b.Has(layout->json, 244)) return;
    const IpBytes j = b.Sub(layout->json);
    items.Add(u"Original URL:", IpFixedText(j, 0, 80));
    items.Add(u"Redirect URL:", IpFixedText(j, 80, 160));
    items.Add(u"JSON access:", AccessText(j.data[240]));
    const BYTE cause = j.data[241];
    if (cause == 3) {
        CString text;
        text.Format(u"HTTP code: %d", int(j.Word(242)));
        items.Add(u"Cause:", text);
    } else if (cause != 0) {
        items.Add(u"Cause:",
                  IpCodeText(cause, {u"", u"Test address could not be resolved to IPV4 and IPV6 address",
                                     u"Test address could not be connected within time window (5sec)", u"",
                                     u"Cause if json data is not ok"}));
    }
}

// A scan by lines rather than a JSON parser: each pass takes the next quoted key and the rest of
// its line as the value. The line "a": "b", gives key a and, once the comma and then the quote are
// stripped, value b.
std::vector<Tr069JsonPair> ListTr069JsonResponse(IpBytes t) {
    std::vector<Tr069JsonPair> pairs;
    const size_t n = std::min<size_t>(t.size, 2048);
    const BYTE* s = t.data;
    if (n > 0 && s[0] == '}') return pairs;
    size_t i = 0;
    // The scan of one field: up to the stop byte (or the end).
    auto gather = [&](char stop) {
        // The index runs over the whole field and only the returned text is cut, so an overlong
        // value does not throw off the search for the next line.
        std::string field;
        while (i < n && s[i] != BYTE(stop))
            field += char(s[i++]);
        return Cut(field);
    };
    while (i < n) {
        while (i < n && s[i] != '"')
            ++i;
        // Appended before the end is checked, so a text that runs out before another quote still
        // leaves a last pair with empty key and value. The reference holds only until the next
        // pass appends again.
        Tr069JsonPair& pair = pairs.emplace_back();
        if (i >= n) break;
        ++i;
        std::string key = i < n && s[i] != '"' ? gather('"') : std::string();
        pair.key = FromAnsi(key);
        if (i >= n) break;
        ++i; // past the closing quote
        while (i < n && s[i] != ':')
            ++i;
        if (i >= n) break;
        // Can step past n, which is why each read after it tests i again.
        i += 2; // past the colon and the blank after it
        if (i < n && s[i] == '"') ++i;
        std::string value = i < n && s[i] != '\n' ? gather('\n') : std::string();
        // Commas have to go first: the closing quote stands before the comma and would not be
        // reached otherwise.
        while (!value.empty() && value.back() == ',')
            value.pop_back();
        while (!value.empty() && value.back() == '"')
            value.pop_back();
        // Keys are converted as ANSI bytes, values as UTF-8.
        pair.value = FromUtf8(value);
        if (i >= n) break;
        ++i; // past the line feed
        // A closing brace ends the list only as the first character of a line.
        if (i >= n || s[i] == '}') break;
    }
    return pairs;
}

IpBytes Tr069JsonResponse(IpBytes b, WORD wholeType) {
    const Tr069Layout* layout = Tr069LayoutOf(wholeType);
    if (!layout || !layout->json) return {};
    // The response follows the 244 bytes of the check, for type 632 at 1052 + 244 = 1296, and is
    // limited to the same 2048 bytes as the scan.
    return b.Sub(layout->json + 244, 2048);
}

BOOL WriteTr069Csv(HANDLE file, IpBytes body, WORD wholeType) {
    // The title is written even for a type not in the table, which then gets no rows.
    BOOL ok = WriteIpCsvTitle(file, kTr069Title);
    if (!IsTr069Type(wholeType)) return ok;
    IpItems items(IpOut::Csv);
    DecodeTr069Config(body, wholeType, items);
    DecodeTr069Result(body, wholeType, items);
    // The rows are written first and the title's outcome joined afterwards; the other way round, a
    // failed title would skip them.
    return WriteIpCsv(file, items) && ok;
}

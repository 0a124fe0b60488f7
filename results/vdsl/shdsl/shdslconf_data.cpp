/*
 * Turns an SHDSL configuration record into an ordered list of label, value and unit rows, and
 * writes that list as CSV. DecodeShdslConf finds the record type in kConfVersions, wraps the body
 * in a ConfRows and lets AddClassicRows or AddExtendedRows append the rows. Both read fields at
 * fixed byte offsets, and the order of their calls is the order of the output. A csv flag carried
 * by ConfRows switches the few rows whose form differs between page and export.
 */
#include "shdslconf_data.h"

#include "../../adsl/adslmac.h"
#include "../../isdn/isdnbytes.h"
#include "csvline.h"
#include "formatters.h"
#include "mptitles.h"
#include "shdslresource.h"
#include "shdsltexts.h"

#include <span>

namespace {

using CodeTexts = std::span<const LPCWSTR>;

const LPCWSTR kWirePairs[] = {u"Wire 4/5", u"Wire 1/2", u"Wire 3/6", u"Wire 7/8", u"Auto detection"};
const LPCWSTR kStuModeNames[] = {u"STU-R", u"STU-C"};
// Codes 1, 2, 3; the oldest versions know only the first two.
const LPCWSTR kFramings[] = {u"Synchron", u"Plesiochron", u"Plesiochron TDR"};
const LPCWSTR kEocUses[] = {u"On (active)", u"On (passive)", u"Off"};
const LPCWSTR kProbeKinds[] = {u"Current condition down", u"Worst case G.991.2 down", u"Current condition up",
                               u"Worst case G.991.2 up"};
const LPCWSTR kLineProbings[] = {u"G.991.2", u"Globespan"};
const LPCWSTR kMultiwires[] = {u"Auto", u"Globespan", u"G.991.2"};
const LPCWSTR kEfmModes[] = {u"Aggregation only", u"Discovery and aggregation"};
const LPCWSTR kZwrModes[] = {u"Off", u"Elcon COCO 10M", u"Elcon international", u"Albis BSRU"};
const LPCWSTR kInteropModes[] = {u"Standard", u"Globespan auto", u"Globespan", u"Auto"};
const LPCWSTR kEocPerfModes[] = {u"Absolute", u"Delta"};
const LPCWSTR kQd2LiteModes[] = {u"Off", u"NT10ETH", u"NT2MSKU-T"};
const LPCWSTR kOffOnNames[] = {u"Off", u"On"};
const LPCWSTR kAnnexes[] = {
    u"Annex A",        u"Annex B",          u"Annex F",          u"Annex G",           u"Annex A/F auto",
    u"Annex B/G auto", u"Annex A TC-PAM64", u"Annex B TC-PAM64", u"Annex A TC-PAM128", u"Annex B TC-PAM128"};

// The transmission modes and how many wire-pair rows each gives.
struct TransmissionMode {
    LPCWSTR text;
    int pairs;
};
// The index is the mode code from byte 4, so the order is fixed; codes 1 and 2 share one text. No
// entry may have more than 4 pairs, because there are four labels in kWirePairLabels and four
// wire-pair bytes. Codes 0 to 4 are the plain ATM modes that AddClassicRows tests for with mode <
// 5.
const TransmissionMode kTransmissionModePairs[] = {
    {u"2-wire ATM", 1},
    {u"4-wire ATM", 2},
    {u"4-wire ATM", 2},
    {u"6-wire ATM", 3},
    {u"8-wire ATM", 4},
    {u"m-pair 2 IMA", 2},
    {u"m-pair 3 IMA", 3},
    {u"m-pair 4 IMA", 4},
    {u"2-wire EFM", 1},
    {u"4-wire EFM", 2},
    {u"6-wire EFM", 3},
    {u"8-wire EFM", 4},
    {u"2-wire TDM", 1},
    {u"4-wire TDM", 2},
    {u"6-wire TDM", 3},
    {u"8-wire TDM", 4},
    {u"2-wire independent TC", 1},
    {u"4-wire independent TC", 2},
    {u"6-wire independent TC", 3},
    {u"8-wire independent TC", 4},
    {u"2-wire HDLC", 1},
    {u"4-wire HDLC", 2},
    {u"6-wire HDLC", 3},
    {u"8-wire HDLC", 4},
    {u"2-wire ATM/EFM auto.", 1},
    {u"4-wire ATM/EFM auto.", 2},
    {u"6-wire ATM/EFM auto.", 3},
    {u"8-wire ATM/EFM auto.", 4},
};
const LPCWSTR kWirePairLabels[] = {u"Master:", u"Slave 1:", u"Slave 2:", u"Slave 3:"};
const LPCWSTR kSnrLabels[] = {u"Current condition SNR up", u"Current condition SNR down",
                              u"Worst case G.991.2 SNR up", u"Worst case G.991.2 SNR down"};

// The most rows a version gives (the extended layout with every field).
constexpr size_t kMostConfRows = 35;

// Codes of a field that is stored but holds no value. The SNR code is the byte 0x84 read as signed
// (132 - 256 = -124), and the rate code is the byte pair FB FF in little-endian order.
constexpr int kAbsentCode = 0xFB;
constexpr int kAbsentSnr = -124;
constexpr int kAbsentRate = 0xFFFB;

CString UnknownConfText() {
    return ShdslText(IDS_SHDSL_UNKNOWN);
}

// The text of codes first, first + 1, ...; unknown for every other code.
CString ConfCodeText(CodeTexts texts, int code, int first = 0) {
    // The lower bound is tested first, so the difference cannot be negative when it is cast to
    // size_t. With first = 1, code 1 gives texts[0] and code 0 gives the unknown text.
    if (code >= first && size_t(code - first) < texts.size()) return CString(texts[size_t(code - first)]);
    return UnknownConfText();
}

CString ConfNumber(int value, LPCWSTR format = u"%d") {
    CString text;
    text.Format(format, value);
    return text;
}

enum class ConfLayout { Classic, Extended };

// The versions: the layout, and how far each builds on its layout's base.
struct ConfVersion {
    WORD type;
    ConfLayout layout;
    bool probes;     // classic: SNR margins and line-probe entries
    bool modes;      // classic: line probing, multiwire, EFM and ZWR modes
    bool interop;    // classic: the interop mode
    bool oldFraming; // framing knows codes 1 and 2 only
    int extension;   // extended: 1 EOC perf. status, 2 QD2Lite, 3 gratuitous ARP
};
// The flags switch on fields at fixed offsets. probes and interop both claim byte 23, so an entry
// may set only one of the two.
const ConfVersion kConfVersions[] = {
    {86, ConfLayout::Classic, false, false, false, true, 0},
    {157, ConfLayout::Classic, true, false, false, false, 0},
    {177, ConfLayout::Classic, true, true, false, false, 0},
    {195, ConfLayout::Classic, false, false, true, true, 0},
    {284, ConfLayout::Extended, false, false, false, false, 0},
    {319, ConfLayout::Extended, false, false, false, false, 1},
    {369, ConfLayout::Extended, false, false, false, false, 2},
    {444, ConfLayout::Extended, false, false, false, false, 3},
};

// Appends rows to the caller's list in the order of the calls. A byte that the record does not
// hold reads as negative through Byte() and gives no row, while a stored byte with an unlisted
// code gives a row with the unknown text. The list is borrowed and must outlive this object.
class ConfRows {
public:
    ConfRows(IsdnBytes body, bool csv, std::vector<ShdslConfItem>* items)
        : m_body(body), m_csv(csv), m_items(items) {}

    bool Csv() const { return m_csv; }
    int Byte(size_t at) const { return m_body.Byte(at); }

    void Add(LPCWSTR label, const CString& value, const CString& unit = CString()) {
        m_items->push_back({{CString(label), value, unit}, nullptr});
    }
    void AddText(LPCWSTR label, size_t at, CodeTexts texts, int first = 0) {
        if (m_body.Has(at)) Add(label, ConfCodeText(texts, Byte(at), first));
    }
    void AddHex(LPCWSTR label, size_t at, int count) {
        if (m_body.Has(at, size_t(count))) Add(label, FormatHexBytes(m_body.data + at, count));
    }
    // The wire-pair rows of the transmission mode at byte 4, from bytes 0 to 3.
    void AddWirePairs() {
        const int mode = Byte(4);
        // An unlisted mode gives no wire-pair rows, as the number of pairs is not known then;
        // AddTransmissionMode still adds its row with the unknown text.
        if (mode < 0 || size_t(mode) >= std::size(kTransmissionModePairs)) return;
        for (int i = 0; i < kTransmissionModePairs[mode].pairs; ++i)
            AddText(kWirePairLabels[i], size_t(i), kWirePairs);
    }
    void AddTransmissionMode() {
        const int mode = Byte(4);
        if (mode < 0) return;
        Add(u"Transmission mode:", size_t(mode) < std::size(kTransmissionModePairs)
                                       ? CString(kTransmissionModePairs[mode].text)
                                       : UnknownConfText());
    }
    void AddCount(LPCWSTR label, size_t at, int autoCode, bool absentCode) {
        const int b = Byte(at);
        // The absence code counts only where the caller says the layout has one. The classic
        // layout passes false, so a stored 0xFB comes out there as the number 251.
        if (b < 0 || (absentCode && b == kAbsentCode)) return;
        Add(label, b == autoCode ? AutoText() : ConfNumber(b));
    }
    void AddPowerBackOff(size_t at, bool unitColumn) {
        const int b = Byte(at);
        if (b >= 0) Add(u"Power back off:", ConfNumber(b, u"%d db"), unitColumn ? CString(u"db") : CString());
    }
    // The four SNR margins from at, signed; a margin at the absence code
    // gives no row where the layout has one.
    void AddSnrMargins(size_t at, bool absentCode) {
        for (size_t i = 0; i < 4; ++i) {
            if (!m_body.Has(at + i)) return;
            // The cast makes the byte signed: 0xFA becomes -6 rather than 250.
            const int margin = int(static_cast<signed char>(m_body.data[at + i]));
            // Skips this margin alone, so the later ones keep their own labels; the end of the
            // body, in contrast, ends the loop.
            if (absentCode && margin == kAbsentSnr) continue;
            Add(kSnrLabels[i], ConfNumber(margin, m_csv ? u"%d db" : u"%d dB"));
        }
    }
    // Four entries {result kind, present}; the rows end at the first entry
    // that is not present.
    void AddLineProbes(size_t at) {
        for (int i = 0; i < 4; ++i) {
            const size_t entry = at + 2 * size_t(i);
            // The second byte of an entry is the present flag. For the entries {1, 1}, {0, 0}, {2,
            // 1} only "Line probing 1:" with "Worst case G.991.2 down" is added, and the third
            // entry is not reached.
            if (!m_body.Has(entry, 2) || m_body.data[entry + 1] == 0) return;
            CString label;
            label.Format(u"Line probing %d:", i + 1);
            m_items->push_back({{label, ConfCodeText(kProbeKinds, m_body.data[entry]), CString()}, nullptr});
        }
    }
    void AddMac(size_t at) {
        // The item points into the body's bytes instead of copying them, so the list can be used
        // only as long as the record stays in memory. The empty row part is ignored by readers
        // that test mac first.
        if (m_body.Has(at, 7)) m_items->push_back({{}, m_body.data + at});
    }
    static CString AutoText() { return CString(u"auto"); }

private:
    IsdnBytes m_body;
    bool m_csv;
    std::vector<ShdslConfItem>* m_items;
};

void AddClassicRows(ConfRows& r, const ConfVersion& v) {
    const bool csv = r.Csv();
    r.AddWirePairs();
    // The exports of types 157 and 177 leave this row out; those of 86 and 195 keep it.
    if (!(csv && v.probes)) r.AddTransmissionMode();
    r.AddText(u"STU mode:", 5, kStuModeNames);
    // The value that means "auto" follows the annex code in byte 8: 37 for codes 0 and 1, 90 from
    // code 2 on. A missing byte reads as negative and so takes 37.
    const int autoCode = r.Byte(8) > 1 ? 90 : 37;
    const int atm = r.Byte(20);
    // Byte 20 decides how byte 6 is read: as a B channel count when it is 0, otherwise as a rate
    // in steps of 64 kbit/s, so that 32 gives 2048 kbit/s. When byte 20 is missing, neither form
    // is added.
    if (atm == 0) {
        r.AddCount(u"B channel count:", 6, autoCode, false);
        r.AddCount(u"Z channel count:", 7, autoCode, false);
    } else if (atm > 0 && r.Byte(6) >= 0) {
        // The oldest versions export the rate's unit in a column of its own.
        const bool unitColumn = csv && !v.probes;
        const int rate = r.Byte(6);
        const CString value = rate == autoCode ? ConfRows::AutoText()
                                               : ConfNumber(rate * 64, unitColumn ? u"%d" : u"%d kbit/s");
        r.Add(u"Bitrate:", value, unitColumn ? CString(u"kbit/s") : CString());
    }
    r.AddText(u"Mode:", 8, kAnnexes);
    // Cutting the span to two texts makes code 3 come out as unknown for the versions with
    // oldFraming.
    r.AddText(u"Framing:", 9, CodeTexts(kFramings).first(v.oldFraming ? 2 : 3), 1);
    r.AddPowerBackOff(10, csv && v.oldFraming);
    r.AddText(u"Message mode:", 11, kShdslMessageModes);
    r.AddHex(u"Sync word:", 12, 6);
    r.AddText(u"EOC using:", 19, kEocUses);
    const int mode = r.Byte(4);
    // Only the plain ATM modes 0 to 4 get this row, and only if byte 20 is stored.
    if (mode >= 0 && mode < 5 && atm >= 0) r.Add(u"Atm:", CString(atm ? u"Yes" : u"No"));
    r.AddHex(u"Vendor info field:", 21, 2);
    if (v.probes) {
        r.AddSnrMargins(23, false);
        r.AddLineProbes(27);
    }
    if (v.modes) {
        r.AddText(u"Line probing:", 35, kLineProbings);
        r.AddText(u"Multiwire:", 36, kMultiwires);
        r.AddText(u"EFM mode:", 37, kEfmModes);
        r.AddText(u"ZWR mode:", 38, kZwrModes);
    }
    if (v.interop) r.AddText(u"Interop mode:", 23, kInteropModes);
}

// The extended layout stores data rates as 16-bit values in kbit/s, next to separate channel
// counts for plain and .bis operation. The body is passed in beside the ConfRows because those
// rates need two bytes at once, which Byte() does not give.
void AddExtendedRows(ConfRows& r, const ConfVersion& v, IsdnBytes body) {
    const bool csv = r.Csv();
    r.AddWirePairs();
    if (!csv) r.AddTransmissionMode();
    r.AddText(u"STU mode:", 5, kStuModeNames);
    // The page's auto codes are fixed per count; the export takes them from
    // the annex, as the classic layout does.
    const int exportAuto = r.Byte(14) > 1 ? 90 : 37;
    // With annex code 0 a .bis count of 90 reads "auto" on the page, but the export compares with
    // 37 and writes the number 90.
    r.AddCount(u"B channel count:", 6, csv ? exportAuto : 37, true);
    r.AddCount(u"Z channel count:", 7, csv ? exportAuto : 37, true);
    r.AddCount(u"B channel count .bis:", 8, csv ? exportAuto : 90, true);
    r.AddCount(u"Z channel count .bis:", 9, csv ? exportAuto : 90, true);
    const struct {
        LPCWSTR label;
        size_t at;
        int autoRate;
    } rates[] = {{u"Datarate:", 10, 37 * 64}, {u"Datarate .bis:", 12, 90 * 64}};
    for (const auto& rate : rates) {
        // A rate cut off by the end of the body is dropped whole, never built from one byte.
        if (!body.Has(rate.at, 2)) continue;
        // Little-endian, as the record holds it.
        const int value = body.data[rate.at] | (body.data[rate.at + 1] << 8);
        if (value == kAbsentRate) continue;
        // The auto rates are the auto counts times 64: 2368 for the plain rate and 5760 for .bis.
        // Page and export use the same two values here.
        r.Add(rate.label, value == rate.autoRate ? ConfRows::AutoText() : ConfNumber(value, u"%d kbit/s"));
    }
    r.AddText(u"Mode:", 14, kAnnexes);
    r.AddText(u"Framing:", 15, kFramings, 1);
    r.AddPowerBackOff(16, false);
    r.AddText(u"Message mode:", 17, kShdslMessageModes);
    r.AddHex(u"Sync word:", 18, 6);
    r.AddText(u"EOC using:", 24, kEocUses);
    r.AddHex(u"Vendor info field:", 25, 2);
    r.AddSnrMargins(27, true);
    r.AddLineProbes(31);
    r.AddText(u"Line probing:", 39, kLineProbings);
    // The page hides a multiwire field at the absence code, whereas the export writes it with the
    // unknown text.
    if (csv || r.Byte(40) != kAbsentCode) r.AddText(u"Multiwire:", 40, kMultiwires);
    r.AddText(u"EFM mode:", 41, kEfmModes);
    r.AddText(u"ZWR mode:", 42, kZwrModes);
    r.AddMac(43);
    // The extensions build on each other, so a type with extension 3 also gets the rows of 1 and
    // 2. Byte 50 follows directly on the 7-byte MAC block at 43 to 49.
    if (v.extension >= 1) r.AddText(u"EOC perf. status mode:", 50, kEocPerfModes);
    if (v.extension >= 2) r.AddText(u"QD2Lite mode:", 51, kQd2LiteModes);
    if (v.extension >= 3 && r.Byte(52) != kAbsentCode) r.AddText(u"Gratuitous ARP:", 52, kOffOnNames);
}

} // namespace

CString GetWirePairText(BYTE code) {
    return ConfCodeText(kWirePairs, code);
}

// The list is emptied before the type is looked up, so it is empty when the result is false. A
// true result speaks for the type alone; a short body still gives true with fewer rows.
bool DecodeShdslConf(const tagMpRecord* record, BYTE version, ShdslOutput output,
                     std::vector<ShdslConfItem>* items) {
    items->clear();
    const WORD type = IsdnWholeType(record);
    for (const ConfVersion& v : kConfVersions) {
        if (v.type != type) continue;
        items->reserve(kMostConfRows); // one allocation, no row moved on growth
        const IsdnBytes body = IsdnRecordBody(record, version);
        ConfRows rows(body, output == ShdslOutput::Csv, items);
        if (v.layout == ConfLayout::Classic)
            AddClassicRows(rows, v);
        else
            AddExtendedRows(rows, v, body);
        return true;
    }
    return false;
}

BOOL WriteShdslConfCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CString title = MpLoadTitle(60456) + u";\n";
    if (!WriteUtf16Le(file, title.GetString(), size_t(title.GetLength()))) return FALSE;
    std::vector<ShdslConfItem> items;
    // A record of another type is no failure: the file then holds just the title line.
    if (!DecodeShdslConf(record, version, ShdslOutput::Csv, &items)) return TRUE;
    for (const ShdslConfItem& item : items) {
        const ShdslParamRow& row = item.row;
        const BOOL ok =
            item.mac ? ExportAdslMacAddress(item.mac, file)
                     : WriteCsvLine(1, row.label, row.value, row.unit, CString(), CString(), file, TRUE);
        if (!ok) return FALSE;
    }
    return TRUE;
}

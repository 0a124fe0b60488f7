/*
 * Collects the line access data of a measurement in two forms: fixed text fields in AccessTexts,
 * and label and value pairs in AccessRows for the newer access record. The fill functions each
 * handle one kind of record, and the FromProtocol, FromOldHeader and FromContainer functions
 * choose the records and the order in which they are applied. That order matters, because a later
 * record overwrites texts set by an earlier one. Number and selection decoding is shared by both
 * forms.
 */
#include "access_data.h"

#include "csvline.h"
#include "hmp5.h"
#include "isdncommon.h"
#include "measprot.h"

#include <cstring>

namespace {

constexpr int kAccessPermanentSwitch = 4;
constexpr int kAccessEthernet = 11;
constexpr size_t kNumberField = 25;
constexpr size_t kNumbersPart = 52; // the numbers record without its type byte

// A number is a count byte followed by a field of 25 bytes. The own number has its count at 1 and
// text at 2 to 26, the target number its count at 27 and text at 28 to 52.
CString NumberText(IsdnBytes numbers, size_t countAt) {
    CString text;
    SetCountedText(text, numbers.Sub(countAt + 1, kNumberField), numbers.Byte(countAt));
    return text;
}

// The selected service and B channel of a configuration body, or empty.
CString SelectionText(IsdnBytes config, int type) {
    // Both selection bytes must be present; a shorter configuration yields an empty text, which
    // the row builder uses to leave out the row.
    if (!config.Has(53, 2)) return CString();
    const std::vector<UINT>& list = ServiceListIds(type);
    // An index beyond the service list of this type is shown as a number instead of a name.
    const BYTE index = config.data[53];
    CString service;
    if (index < list.size())
        service = IsdnText(list[index]);
    else
        service.Format(u"%d", int(index));
    CString channel(u"-");
    // The channel is stored one higher than shown, so a byte of 3 reads as 2; 255 stands for no
    // channel and leaves the dash.
    if (config.data[54] != 255) channel.Format(u"%d", int(config.data[54]) - 1);
    CString text;
    text.Format(u"%s / %s", service.GetString(), channel.GetString());
    return text;
}

CString OldInterfaceText(int code) {
    switch (code) {
    case 0:
        return u"S0";
    case 1:
        return u"U0";
    case 2:
        return u"AB";
    default:
        return u"?";
    }
}

CString OldProtocolText(int code) {
    switch (code) {
    case 1:
        return u"DSS1";
    case 2:
        return u"1TR6";
    case 3:
        return u"BILINGUAL";
    default:
        return u"?";
    }
}

} // namespace

// Takes the first record of the type in the container. Callers test the data pointer of the result
// before they use it.
IsdnBytes IsdnFirstBody(const CHmp5& container, WORD type) {
    const auto* record = reinterpret_cast<const tagMpRecord*>(container.FindRecord(type, 0));
    return IsdnRecordBody(record, container.GetVersion());
}

// Byte 4 is read first because mode 4 leaves only the interface and simulation texts. In other
// modes byte 2 extends the connection text and byte 3 gives the protocol, whose label is hidden
// when the code has no text.
void AccessFillAccess(AccessTexts& texts, IsdnBytes access) {
    texts.connection = InterfaceTextA(access.Byte(1));
    const int mode = access.Byte(4);
    if (mode == kAccessPermanentSwitch) {
        texts.protocolLabelHidden = true;
        texts.protocol.Empty();
    } else {
        if (access.Has(2)) texts.connection += u" / " + ConnectionText(access.Byte(2));
        const int protocol = access.Byte(3);
        texts.protocol = ::ProtocolText(protocol);
        texts.protocolLabelHidden = texts.protocol.IsEmpty();
        texts.framingLabel = IsFramingCode(protocol);
    }
    texts.simulation = ModeTextA(mode);
}

void AccessFillNumbers(AccessTexts& texts, IsdnBytes numbers) {
    texts.ownNumber = NumberText(numbers, 1);
    texts.targetNumber = NumberText(numbers, 27);
}

void AccessFillDate(AccessTexts& texts, IsdnBytes date) {
    texts.date = FormatSystemDate(date);
}

// Besides the selection this replaces both numbers, so a configuration applied after a numbers
// record has the last word on them.
void AccessFillSelection(AccessTexts& texts, IsdnBytes config, int type) {
    // Bytes 1 to 52 of a configuration are laid out as a numbers record.
    AccessFillNumbers(texts, config.Sub(0, 1 + kNumbersPart));
    texts.selection = SelectionText(config, type);
}

void AccessFillFromOldHeader(AccessTexts& texts, const CMeasureProtocol& protocol) {
    if (protocol.m_pNumber) {
        // The header stores the 52 number bytes without a type byte. Putting one in front restores
        // the record layout, so the offsets 1 and 27 in AccessFillNumbers fit. The header pointer
        // must lead to at least 52 readable bytes.
        BYTE numbers[1 + kNumbersPart] = {MP_NUMBER_TYPE};
        std::memcpy(numbers + 1, protocol.m_pNumber, kNumbersPart);
        AccessFillNumbers(texts, {numbers, sizeof numbers});
    }
    // The old access data has its own codes in three bytes: interface, connection and protocol.
    // They differ from those of the access record, hence the separate text functions. The
    // simulation is always TE here.
    if (const BYTE* access = protocol.m_pAccess) {
        texts.connection = OldInterfaceText(access[0]) + u" / ";
        texts.connection += access[1] == 1 ? u"P-P" : access[1] == 2 ? u"P-MP" : u"?";
        texts.protocol = OldProtocolText(access[2]);
        texts.simulation = u"TE";
    }
}

// Each block is optional, and an absent one leaves its texts as they were. The label flags for
// date and selection are set only when their block exists.
void AccessFillFromProtocol(AccessTexts& texts, const CMeasureProtocol& protocol) {
    if (IsdnBytes numbers = IsdnOldTypeData(&protocol, MP_NUMBER_TYPE); numbers.data)
        AccessFillNumbers(texts, numbers);
    if (IsdnBytes access = IsdnOldTypeData(&protocol, MP_ACCESS_TYPE); access.data)
        AccessFillAccess(texts, access);
    if (IsdnBytes date = IsdnOldTypeData(&protocol, MP_SYSTEM_DATE_TYPE); date.data) {
        AccessFillDate(texts, date);
        texts.showDateLabel = true;
    }
    // If several configurations exist, the last in this list wins: with types 18 and 28 both
    // present, the numbers and selection come from 28.
    for (int type : {18, 21, 28, 33})
        if (IsdnBytes config = IsdnOldTypeData(&protocol, type); config.data) {
            AccessFillSelection(texts, config, type);
            texts.showSelectionLabel = true;
        }
}

// The access data comes from the given record and only if its type fits; numbers, date and
// configuration come from the first such record anywhere in the container.
void AccessFillFromContainer(AccessTexts& texts, const tagMpRecord* record, const CHmp5& container) {
    if (IsdnWholeType(record) == MP_ACCESS_TYPE)
        AccessFillAccess(texts, IsdnRecordBody(record, container.GetVersion()));
    if (IsdnBytes numbers = IsdnFirstBody(container, MP_NUMBER_TYPE); numbers.data)
        AccessFillNumbers(texts, numbers);
    if (IsdnBytes date = IsdnFirstBody(container, MP_SYSTEM_DATE_TYPE); date.data) {
        AccessFillDate(texts, date);
        texts.showDateLabel = true;
    }
    if (IsdnBytes config = IsdnFirstBody(container, MP_CONFIG_S19_TYPE); config.data) {
        AccessFillSelection(texts, config, MP_CONFIG_S19_TYPE);
        texts.showSelectionLabel = true;
    }
}

// Rows are added as far as the record reaches. An Ethernet interface gets no mode row.
void Access02AddAccessRows(AccessRows& rows, IsdnBytes access02) {
    const int interfaceCode = access02.Byte(1);
    if (interfaceCode < 0) return;
    rows.emplace_back(IsdnText(490), InterfaceTextB(interfaceCode));
    if (interfaceCode != kAccessEthernet && access02.Has(2))
        rows.emplace_back(IsdnText(491), ModeTextB(access02.Byte(2)));
    const int simulation = access02.Byte(3);
    const int protocol = access02.Byte(6);
    // A simulation of 0 or 4, or a record that ends before that byte, gets no protocol row.
    if (simulation < 0 || simulation == 0 || simulation == 4) return;
    const CString text = ::ProtocolText(protocol);
    if (!text.IsEmpty()) rows.emplace_back(IsdnText(IsFramingCode(protocol) ? 59647 : 492), text);
}

void Access02AddNumberRows(AccessRows& rows, IsdnBytes numbers) {
    AccessTexts texts;
    AccessFillNumbers(texts, numbers);
    // The length checks decide on the rows, not the texts: a number whose count is 0 still gets
    // its row, while a record that ends before byte 27 gets none for the target number.
    if (numbers.Has(1)) rows.emplace_back(IsdnText(488), texts.ownNumber);
    if (numbers.Has(27)) rows.emplace_back(IsdnText(489), texts.targetNumber);
}

void Access02AddSelectionRows(AccessRows& rows, IsdnBytes config) {
    Access02AddNumberRows(rows, config.Sub(0, 1 + kNumbersPart));
    const CString selection = SelectionText(config, MP_CONFIG_S19_TYPE);
    if (!selection.IsEmpty()) rows.emplace_back(IsdnText(493), selection);
}

void Access02AddDateRow(AccessRows& rows, IsdnBytes date) {
    const CString text = FormatSystemDate(date);
    if (text.IsEmpty()) return;
    // The first byte is read only after the text proved non-empty; the value 255 there selects
    // another label for the same row.
    rows.emplace_back(IsdnText(date.data[0] == 255 ? 5461 : 494), text);
}

AccessRows Access02RowsFromContainer(const tagMpRecord* record, const CHmp5& container) {
    AccessRows rows;
    if (IsdnWholeType(record) == MP_ACCESS02_TYPE) {
        const IsdnBytes body = IsdnRecordBody(record, container.GetVersion());
        Access02AddAccessRows(rows, body);
        const int interfaceCode = body.Byte(1);
        // The interface code decides which further records count: 0 and 1 take numbers and
        // configuration, 2 the numbers alone, and 4 the configuration alone. The date below is
        // added for every code and even when the given record has another type.
        if (interfaceCode == 0 || interfaceCode == 1 || interfaceCode == 2)
            if (IsdnBytes numbers = IsdnFirstBody(container, MP_NUMBER_TYPE); numbers.data)
                Access02AddNumberRows(rows, numbers);
        if (interfaceCode == 0 || interfaceCode == 1 || interfaceCode == 4)
            if (IsdnBytes config = IsdnFirstBody(container, MP_CONFIG_S19_TYPE); config.data)
                Access02AddSelectionRows(rows, config);
    }
    if (IsdnBytes date = IsdnFirstBody(container, MP_SYSTEM_DATE_TYPE); date.data)
        Access02AddDateRow(rows, date);
    return rows;
}

// The CSV form is shorter than the page's rows: title, interface and mode, without protocol,
// numbers or date. A record of another type leaves the title alone, and Ethernet ends after the
// interface row; both count as success.
BOOL ExportAccess02Csv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 7021)) return FALSE;
    if (IsdnWholeType(record) != MP_ACCESS02_TYPE) return TRUE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    const int interfaceCode = body.Byte(1);
    if (!WriteIsdnCsvRow(file, {IsdnText(490), InterfaceTextB(interfaceCode)})) return FALSE;
    if (interfaceCode == kAccessEthernet) return TRUE;
    return WriteIsdnCsvRow(file, {IsdnText(491), ModeTextB(body.Byte(2))});
}

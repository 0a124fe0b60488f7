// Elements about the call and the terminal: call state, channel
// identification, progress and notification indicators, restart indicator,
// call identity, display, keypad, date/time, signal, switchhook and the
// feature elements.
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_ie.h"

namespace qxdec {
namespace {

// Turns the octets of call and terminal elements into labelled output lines. The decoders share
// one DecodeContext, whose cursor marks the current octet. Field descriptors select bits of that
// octet and code tables turn the values into text ids, so several decode calls read the same octet
// before the cursor moves on. A decoder whose cursor still stands on its last octet ends with
// FinishIe; one that has already stepped past it returns the status directly. Each table closes
// with an IDS_NONE row followed by a row holding the reserved or not-allowed text.
const tCodeText kUserStates[] = {
    {0, IDS_Q_U0},   {1, IDS_Q_U1},   {2, IDS_Q_U2},   {3, IDS_Q_U3},        {4, IDS_Q_U4},
    {6, IDS_Q_U6},   {7, IDS_Q_U7},   {8, IDS_Q_U8},   {9, IDS_Q_U9},        {10, IDS_Q_U10},
    {11, IDS_Q_U11}, {12, IDS_Q_U12}, {15, IDS_Q_U15}, {17, IDS_Q_U17},      {19, IDS_Q_U19},
    {25, IDS_Q_U25}, {31, IDS_Q_U31}, {0, IDS_NONE},   {0, IDS_NOT_ALLOWED},
};
// Unlike the user table, this one has a row for state 22. Both tables use code 0 for a real state
// and again in the closing rows, so the end of a table can be told only by the IDS_NONE text, not
// by the code.
const tCodeText kNetworkStates[] = {
    {0, IDS_Q_N0},   {1, IDS_Q_N1},   {2, IDS_Q_N2},   {3, IDS_Q_N3},   {4, IDS_Q_N4},
    {6, IDS_Q_N6},   {7, IDS_Q_N7},   {8, IDS_Q_N8},   {9, IDS_Q_N9},   {10, IDS_Q_N10},
    {11, IDS_Q_N11}, {12, IDS_Q_N12}, {15, IDS_Q_N15}, {17, IDS_Q_N17}, {19, IDS_Q_N19},
    {22, IDS_Q_N22}, {25, IDS_Q_N25}, {31, IDS_Q_N31}, {0, IDS_NONE},   {0, IDS_NOT_ALLOWED},
};
// Global interface states: REST 1 and REST 2 are coded 61 and 62.
const tCodeText kGlobalStates[] = {
    {0, IDS_Q_REST0}, {61, IDS_Q_REST1}, {62, IDS_Q_REST2}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED},
};
const tCodeText kInterfacePresent[] = {
    {0, IDS_Q_INTERFACE_IMPLICIT}, {1, IDS_Q_INTERFACE_EXPLICIT}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kInterfaceTypes[] = {
    {0, IDS_Q_BASIC_INTERFACE}, {1, IDS_Q_OTHER_INTERFACE}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kDChannel[] = {
    {0, IDS_Q_NOT_D_CHANNEL}, {1, IDS_Q_IS_D_CHANNEL}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Channel selection when the interface type bit is 0. Value 2 names a channel here but has no row
// in kOtherChannels, so the table must be chosen by interface type before the lookup.
const tCodeText kBasicChannels[] = {
    {0, IDS_Q_NO_CHANNEL},  {1, IDS_Q_B1_CHANNEL}, {2, IDS_Q_B2_CHANNEL},
    {3, IDS_Q_ANY_CHANNEL}, {0, IDS_NONE},         {0, IDS_RESERVED},
};
const tCodeText kOtherChannels[] = {
    {0, IDS_Q_NO_CHANNEL}, {1, IDS_Q_AS_INDICATED}, {3, IDS_Q_ANY_CHANNEL}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kNumberMap[] = {{0, IDS_Q_BY_NUMBER}, {1, IDS_Q_BY_MAP}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kProgress[] = {
    {1, IDS_Q_PROGRESS_1}, {2, IDS_Q_PROGRESS_2}, {3, IDS_Q_PROGRESS_3}, {4, IDS_Q_PROGRESS_4},
    {5, IDS_Q_PROGRESS_5}, {8, IDS_Q_PROGRESS_8}, {0, IDS_NONE},         {0, IDS_RESERVED},
};
// Values 32 to 63 have no rows because DecodeNotificationIe gives that whole range one text before
// it looks here.
const tCodeText kNotifications[] = {
    {0, IDS_Q_NOTI_0},     {1, IDS_Q_NOTI_1},     {2, IDS_Q_NOTI_2},     {3, IDS_Q_NOTI_3},
    {4, IDS_Q_NOTI_4},     {64, IDS_Q_NOTI_64},   {66, IDS_Q_NOTI_66},   {67, IDS_Q_NOTI_67},
    {68, IDS_Q_NOTI_68},   {69, IDS_Q_NOTI_69},   {70, IDS_Q_NOTI_70},   {71, IDS_Q_NOTI_71},
    {72, IDS_Q_NOTI_72},   {73, IDS_Q_NOTI_73},   {74, IDS_Q_NOTI_74},   {96, IDS_Q_NOTI_96},
    {104, IDS_Q_NOTI_104}, {105, IDS_Q_NOTI_105}, {106, IDS_Q_NOTI_106}, {110, IDS_Q_NOTI_110},
    {111, IDS_Q_NOTI_111}, {121, IDS_Q_NOTI_121}, {122, IDS_Q_NOTI_122}, {123, IDS_Q_NOTI_123},
    {0, IDS_NONE},         {0, IDS_RESERVED},
};
const tCodeText kRestartClasses[] = {
    {0, IDS_Q_INDICATED_CHANNELS},
    {6, IDS_Q_SINGLE_INTERFACE},
    {7, IDS_Q_ALL_INTERFACES},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kSignals[] = {
    {0, IDS_Q_SIGNAL_0},   {1, IDS_Q_SIGNAL_1},   {2, IDS_Q_SIGNAL_2},   {3, IDS_Q_SIGNAL_3},
    {4, IDS_Q_SIGNAL_4},   {5, IDS_Q_SIGNAL_5},   {6, IDS_Q_SIGNAL_6},   {7, IDS_Q_SIGNAL_7},
    {8, IDS_Q_SIGNAL_8},   {63, IDS_Q_SIGNAL_63}, {64, IDS_Q_SIGNAL_64}, {65, IDS_Q_SIGNAL_65},
    {66, IDS_Q_SIGNAL_66}, {67, IDS_Q_SIGNAL_67}, {68, IDS_Q_SIGNAL_68}, {69, IDS_Q_SIGNAL_69},
    {70, IDS_Q_SIGNAL_70}, {71, IDS_Q_SIGNAL_71}, {79, IDS_Q_SIGNAL_79}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// CorNet-T names no signals and no features.
const tCodeText kNoRows[] = {{0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kHookStates[] = {{0, IDS_Q_ON_HOOK}, {1, IDS_Q_OFF_HOOK}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kFeatureStates[] = {
    {0, IDS_Q_FEATURE_DEACTIVATED},
    {1, IDS_Q_FEATURE_ACTIVATED},
    {2, IDS_Q_FEATURE_PROMPT},
    {3, IDS_Q_FEATURE_PENDING},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};

// The coding standard sits in the top two bits here, since the call state octet carries no
// extension bit. The general kCodingStandard field therefore does not fit this element.
const tFieldDesc kCallStateCoding = QXD_IE_FIELD(0xC0, 6, "%-3u  ", IDS_QL_CODING_STANDARD, kCodingStandards);
// No text table is attached to this field or to kGlobalState: the right one depends on the
// direction and the call reference, so DecodeCallStateIe looks the text up and passes it in.
const tFieldDesc kCallState = QXD_IE_FIELD(0x3F, 0, "%-3u  ", IDS_QL_CALL_STATE, nullptr);
const tFieldDesc kGlobalState = QXD_IE_FIELD(0x3F, 0, "%-3u  ", IDS_QL_GLOBAL_STATE, nullptr);
const tFieldDesc kInterfacePresentField =
    QXD_IE_FIELD(0x40, 6, "%1u    ", IDS_QL_INTERFACE_PRESENT, kInterfacePresent);
const tFieldDesc kInterfaceType = QXD_IE_FIELD(0x20, 5, "%1u    ", IDS_QL_INTERFACE_TYPE, kInterfaceTypes);
const tFieldDesc kDChannelField = QXD_IE_FIELD(0x04, 2, "%1u    ", IDS_QL_D_CHANNEL, kDChannel);
const tFieldDesc kInterfaceId = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_INTERFACE_ID, nullptr);
const tFieldDesc kNumberMapField = QXD_IE_FIELD(0x10, 4, "%1u    ", IDS_QL_NUMBER_MAP, kNumberMap);
const tFieldDesc kChannelTypeField = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_CHANNEL_TYPE, kChannelTypes);
const tValDesc kSlotMap = QXD_IE_OCTET(IDS_QL_SLOT_MAP, nullptr);
const tFieldDesc kChannelNumber = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_CHANNEL_NUMBER, nullptr);
const tFieldDesc kProgressField = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_PROGRESS, kProgress);
// Has no table because one text covers a range of values, which single rows cannot express; the
// decoder supplies the text.
const tFieldDesc kNotification = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_NOTIFICATION, nullptr);
const tFieldDesc kRestartClass = QXD_IE_FIELD(0x07, 0, "%-3u  ", IDS_QL_RESTART_CLASS, kRestartClasses);
const tValDesc kSignal = QXD_IE_OCTET(IDS_QL_SIGNAL, nullptr);
const tFieldDesc kSwitchhook = QXD_IE_FIELD(0x01, 0, "%1u    ", IDS_QL_SWITCHHOOK, kHookStates);
const tFieldDesc kFeature = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_FEATURE, nullptr);
const tFieldDesc kFeatureState = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_STATUS_INDICATOR, kFeatureStates);

// Value of the interface type bit (0x20 of the first octet) for an interface other than basic.
constexpr BYTE kOtherInterface = 1;
// Notification value that announces further data octets behind the notification itself.
constexpr BYTE kBerNotification = 3;

// Extension and feature number, with its second octet when extended; the
// cursor ends on the last feature octet.
int FeatureNumber(DecodeContext& c, int indent) {
    const BYTE first = c.Octet();
    DWORD number = first & 0x7F;
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kFeature, indent));
    // A clear bit 8 means that a second octet carries the low seven bits of the number.
    if (!(first & 0x80)) {
        QXD_IE_NEXT(c);
        // Each octet adds seven bits: 0x01 followed by 0x85 gives 1 * 128 + 5 = 133. The field
        // lines still show the two parts, 1 and 5, separately.
        number = number * 128 + (c.Octet() & 0x7F);
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, kFeature, indent));
    }
    if (IsCornet(c)) QXD_TRY(TextLine(c, indent, LookupText(kNoRows, number)));
    return c.Status();
}

} // namespace

// Splits the single octet into two bits of coding standard and six bits of state, then names the
// state according to the call reference and the direction of the message.
int DecodeCallStateIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE o = c.Octet();
    const BYTE coding = o >> 6;
    const BYTE state = o & 0x3F;
    QXD_TRY(DecodeField(c, kCallStateCoding, indent));
    // Call reference value 0 does not belong to a single call, so the octet then holds a global
    // interface state and gets a different label and table.
    const bool global = c.ls.crValue == 0;
    WORD text = IDS_NONE;
    // The tables apply to coding 0 only. Octet 0x0A is state 10, looked up among the user states
    // if sent towards the network and among the network states otherwise. Octet 0x8A has coding 2
    // and shows the number 10 without a text.
    if (coding == 0)
        text = LookupText(global ? kGlobalStates : c.userToNet ? kUserStates : kNetworkStates, state);
    QXD_TRY(FieldText(c, global ? kGlobalState : kCallState, indent, text));
    return FinishIe(c);
}

// The first octet decides what follows: bit 0x40 announces interface identifier octets, and bit
// 0x20 a channel description. For example, 0xA9 has an implicit interface, type 1 and selection 1
// ("as indicated"), so the channel description comes directly after it.
int DecodeChannelIdIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE o3 = c.Octet();
    const bool explicitInterface = (o3 & 0x40) != 0;
    const BYTE interfaceType = (o3 >> 5) & 0x01;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kInterfacePresentField, indent));
    QXD_TRY(DecodeField(c, kInterfaceType, indent));
    QXD_TRY(DecodeField(c, SpareField(0x10), indent));
    QXD_TRY(DecodeField(c, kPreferredExclusive, indent));
    QXD_TRY(DecodeField(c, kDChannelField, indent));
    // The low two bits mean different things for the two interface types: 2 is the B2 channel on a
    // basic interface but has no row for the other type.
    const tCodeText* selections = interfaceType == kOtherInterface ? kOtherChannels : kBasicChannels;
    QXD_TRY(FieldText(c, kChannelSelect, indent, LookupText(selections, o3 & 0x03)));
    if (explicitInterface) {
        // Octets 3.1 up to one with bit 8 set.
        QXD_IE_NEXT(c);
        for (;;) {
            const BYTE o = c.Octet();
            QXD_TRY(DecodeField(c, kExtOptional, indent));
            QXD_TRY(DecodeField(c, kInterfaceId, indent));
            // Also stops at the end of the element, so an identifier whose last octet lacks bit 8
            // cannot carry the loop into the next element.
            if ((o & 0x80) || !MoreInIe(c)) break;
            ++c.cur;
        }
    }
    // On a basic interface the selection bits already name the channel, so no description is read.
    if (interfaceType != kOtherInterface || !MoreInIe(c)) return FinishIe(c);
    // Octet 3.2, then the channel numbers or the slot map.
    ++c.cur;
    const BYTE o32 = c.Octet();
    // Bit 0x10 governs all the octets that follow: set, they form a slot map shown as whole
    // octets; clear, they are channel numbers of seven bits with an extension bit.
    const bool map = (o32 & 0x10) != 0;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCodingStandard, indent));
    QXD_TRY(DecodeField(c, kNumberMapField, indent));
    // The channel type names hold only for coding standard 0; with another one the bare number is
    // shown.
    QXD_TRY(DecodeField(c, (o32 & 0x60) == 0 ? kChannelTypeField : WithTexts(kChannelTypeField, nullptr),
                        indent));
    // Runs to the end of the element and not to an octet with bit 8 set. The cursor then already
    // stands behind the last octet, which is why FinishIe is not called.
    for (++c.cur; !IeEmpty(c); ++c.cur) {
        if (map) {
            QXD_TRY(DecodeOctet(c, kSlotMap, indent));
        } else {
            QXD_TRY(DecodeField(c, kExtOptional, indent));
            QXD_TRY(DecodeField(c, kChannelNumber, indent));
        }
    }
    return c.Status();
}

// Reads two octets: coding standard and location, then the progress description. The coding
// standard in the first octet also decides whether the value in the second may be named, so it is
// kept before the cursor moves.
int DecodeProgressIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const bool ccitt = (c.Octet() & 0x60) == 0;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCodingStandard, indent));
    QXD_TRY(DecodeField(c, SpareField(0x10), indent));
    QXD_TRY(DecodeField(c, ccitt ? kLocation : WithTexts(kLocation, nullptr), indent));
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, ccitt ? kProgressField : WithTexts(kProgressField, nullptr), indent));
    return FinishIe(c);
}

int DecodeNotificationIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // Checks the range first, then the table: 40 gets the shared ISO text, 64 its own row.
    auto text = [](BYTE v) { return v >= 32 && v <= 63 ? IDS_Q_NOTI_ISO : LookupText(kNotifications, v); };
    const BYTE first = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(FieldText(c, kNotification, indent, text(first & 0x7F)));
    if (!(first & 0x80)) {
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(FieldText(c, kNotification, indent, text(c.Octet() & 0x7F)));
    }
    // Steps behind the last notification octet before the branch, so both exits leave the cursor
    // on the first octet not yet decoded.
    ++c.cur;
    // The first octet alone decides, even if an extension octet followed. Value 3 sends the rest
    // of the element to PlainOctets; other values leave any remaining octets to the caller.
    if ((first & 0x7F) != kBerNotification) return c.Status();
    return PlainOctets(c, IDS_QL_NOTIFICATION_DATA, nullptr, -1, indent);
}

// One octet with the class in its low three bits: 0x80 stands for the indicated channels, 0x87 for
// all interfaces. Classes 1 to 5 have no row.
int DecodeRestartIndicatorIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, SpareField(0x78), indent));
    QXD_TRY(DecodeField(c, kRestartClass, indent));
    return FinishIe(c);
}

// Despite its general name, this labels its octets as call identity, so it cannot serve another
// element unchanged.
int DecodeOctetListIe(DecodeContext* c, int indent) {
    return PlainOctets(*c, IDS_QL_CALL_IDENTITY, nullptr, 0, indent);
}

int DecodeDisplayIe(DecodeContext* c, int indent) {
    return CharacterOctets(*c, IDS_QL_DISPLAY_INFO, true, 1, indent);
}

int DecodeKeypadIe(DecodeContext* c, int indent) {
    return CharacterOctets(*c, IDS_QL_KEYPAD_INFO, true, 1, indent);
}

// Year, month, day, hour, minute and second as far as the element goes,
// then the whole as one text.
int DecodeDateTimeIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    // The date layout below is not applied to CorNet-T, whose content is dumped instead.
    if (IsCornet(c)) return DumpIeContent(cp, indent);
    if (IeEmpty(c)) return c.Status();
    static const WORD kLabels[6] = {IDS_QL_YEAR, IDS_QL_MONTH,  IDS_QL_DAY,
                                    IDS_QL_HOUR, IDS_QL_MINUTE, IDS_QL_SECOND};
    unsigned v[6] = {};
    int n = 0;
    // Takes up to six octets and stops early at the end of the element. Since n counts what was
    // read, it later tells whether seconds were present.
    for (; n < 6 && !IeEmpty(c); ++n, ++c.cur) {
        v[n] = c.Octet();
        QXD_TRY(DecodeOctet(c, QXD_IE_OCTET(kLabels[n], nullptr), indent));
    }
    // The combined line is output only. Leaving here is harmless for the cursor, which the loop
    // has already moved past the octets read.
    if (c.ParseOnly() || !c.Has(DCAT_IE)) return c.Status();
    const char* format = LoadDecoderString(n == 6 ? IDS_Q_DATE_TIME_SECONDS : IDS_Q_DATE_TIME);
    if (!format) return c.Status();
    // Reorders to day, month, year, then the time. Octets 24, 5, 9, 14, 30 are passed as 9, 5, 24,
    // 14, 30 and 0 for the seconds, with the format for no seconds. Translated format strings must
    // keep this argument order.
    FormatText(c, format, v[2], v[1], v[0], v[3], v[4], v[5]);
    EmitText(c, DCAT_IE, ValueColumn(c, indent), 10);
    return EndLine(c, DCAT_IE);
}

// The signal is a whole octet without an extension bit, so 0x4F is signal 79. For CorNet-T the
// empty table is used, and no signal is named.
int DecodeSignalIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(OctetText(c, kSignal, indent, LookupText(IsCornet(c) ? kNoRows : kSignals, c.Octet())));
    return FinishIe(c);
}

// Only bit 1 carries the state; the other seven, including bit 8, are shown as spare.
int DecodeSwitchhookIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeField(c, SpareField(0xFE), indent));
    QXD_TRY(DecodeField(c, kSwitchhook, indent));
    return FinishIe(c);
}

int DecodeFeatureActivationIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(FeatureNumber(c, indent));
    // FeatureNumber normally leaves the cursor on its last octet. If it is already at the end of
    // the element, there is no octet left to finish.
    if (IeEmpty(c)) return c.Status();
    return FinishIe(c);
}

int DecodeFeatureIndicationIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(FeatureNumber(c, indent));
    // The same check as for activation, but needed before the cursor advances to the status octet,
    // which must lie inside the element.
    if (IeEmpty(c)) return c.Status();
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeField(c, SpareField(0xF0), indent));
    // The status octet has no extension bit: its low four bits hold the state, so 0x01 means
    // activated.
    QXD_TRY(DecodeField(c, kFeatureState, indent));
    return FinishIe(c);
}

} // namespace qxdec

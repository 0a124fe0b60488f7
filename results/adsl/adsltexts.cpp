/*
 * Maps numeric ADSL codes to their display texts. For most kinds of code the position in an array
 * is the code itself, and a table object pairs that array with its length so that lookups can
 * check the bound. Sync failure causes are too sparse for this and go through a switch. All texts
 * are narrow strings, which AdslDisplayText widens for the pages.
 */
#include "adsltexts.h"

#include <iterator>

// The header declares both arrays extern, which gives these constants external linkage; without
// that a const at namespace scope would be local to this unit.
const char kAdslUnknownValueText[] = "!!! Unknown value !!!";
const char kAdslNotSpecifiedText[] = "Not specified";

// The first code past the end already counts as unknown: with the three noise margin texts, 2
// gives "3 dB" and 3 gives the unknown text.
std::string_view AdslTextTable::TextOrUnknown(size_t code) const {
    return code < count ? std::string_view(texts[code]) : std::string_view(kAdslUnknownValueText);
}

namespace {

// The index is the recorded code, so entries must not be moved or removed, and new ones belong at
// the end.
const char* const kConfigModeA[] = {
    "Annex B ITU",
    "ETSI TS 101 388",
    "Annex A auto",
    "ANSI T1.413",
    "ADSL ITU-T G.992.2 G-Lite",
    "G.DMT",
    "Max ADSL Mode",
    "Annex B auto",
    "ADSL2+ ITU-T G.992.5 Annex A",
    "ADSL2+ ITU-T G.992.5 Annex B",
    "ADSL2 ITU-T G.992.3 Annex A",
    "ADSL2 ITU-T G.992.3 Annex B",
    "ADSL2 ITU-T G.992.3 Annex L",
    "ADSL ITU-T G.992.1 Annex A",
    "ADSL ITU-T G.992.1 Annex B",
    "Annex M auto",
    "ADSL2 ITU-T G.992.3 Annex M",
    "ADSL2+ ITU-T G.992.5 Annex M",
    "ADSL2 ITU-T G.992.3 Annex I",
    "ADSL2+ ITU-T G.992.5 Annex I",
    "ADSL2 ITU-T G.992.3 Annex J",
    "ADSL2+ ITU-T G.992.5 Annex J",
    "Annex A/M auto",
    "Annex B/J auto",
    "ADSL2 wide US Annex L",
    "ADSL2 narrow US Annex L",
    kAdslNotSpecifiedText,
};

// Same kind of text as in the table above, but numbered differently: "Max ADSL Mode" is 6 there
// and 23 here. A code is meaningful only with the table of its configuration version.
const char* const kConfigModeB[] = {
    "Annex A/M auto",
    "Annex B/J auto",
    "Annex A auto",
    "Annex B auto",
    "Annex M auto",
    "ADSL2+ ITU-T G.992.5 Annex A",
    "ADSL2 ITU-T G.992.3 Annex A",
    "ADSL ITU-T G.992.1 Annex A",
    "ADSL2+ ITU-T G.992.5 Annex B",
    "ADSL2 ITU-T G.992.3 Annex B",
    "ADSL ITU-T G.992.1 Annex B",
    "ADSL2+ ITU-T G.992.5 Annex I",
    "ADSL2 ITU-T G.992.3 Annex I",
    "ADSL2+ ITU-T G.992.5 Annex J",
    "ADSL2 ITU-T G.992.3 Annex J",
    "ADSL2+ ITU-T G.992.5 Annex M",
    "ADSL2 ITU-T G.992.3 Annex M",
    "ADSL2 wide US Annex L",
    "ADSL2 narrow US Annex L",
    "ADSL ITU-T G.992.2 G-Lite",
    "ANSI T1.413",
    "ETSI TS 101 388",
    "All annex mode",
    "Max ADSL Mode",
    kAdslNotSpecifiedText,
};

// Entry 1 has no letter after "Annex": that is the text the testers show.
const char* const kDetectedMode[] = {
    "No mode transmitted",
    "ADSL ITU-T G.992.1 Annex",
    "ADSL ITU-T G.992.2 Lite",
    "ANSI T1.413",
    "Mode unknown",
    "ETSI TS 101 388",
    "ADSL ITU-T G.992.1 Annex B",
    "Mode not used",
    "ADSL ITU-T G.992.1 Annex A",
    "ADSL ITU-T G.992.1 Annex B",
    kAdslNotSpecifiedText,
    "ADSL2 ITU-T G.992.3 Annex A",
    "ADSL2 ITU-T G.992.3 Annex A/B",
    "ADSL2+ ITU-T G.992.5 Annex A",
    "ADSL2 ITU-T G.992.3 Annex L",
    "ADSL2 ITU-T G.992.3 Annex C1",
    "ADSL2 ITU-T G.992.3 Annex C2",
    "ADSL2+ ITU-T G.992.5 Annex C",
    "ADSL2 ITU-T G.992.3 Annex B",
    "ADSL2+ ITU-T G.992.5 Annex B",
    "ADSL2 ITU-T G.992.3 Annex I",
    "ADSL2 ITU-T G.992.3 Annex J",
    "ADSL2 ITU-T G.992.3 Annex M",
    "ADSL ITU-T G.992.1 Annex C",
    "ADSL ITU-T G.992.2 Annex C",
    "ADSL ITU-T G.992.1 Annex I",
    "ADSL2+ ITU-T G.992.5 Annex I",
    "ADSL2+ ITU-T G.992.5 Annex J",
    "ADSL2+ ITU-T G.992.5 Annex M",
    "ADSL ITU-T G.992.2 Lite",
    "ANSI T1.413",
    "ADSL2 ITU-T G.992.3 Annex L",
    "ADSL2 ITU-T G.992.3 Annex L Narrow",
    kAdslNotSpecifiedText,
};

// The code is not the number of symbols: 3 stands for two symbols and 6 for sixteen.
const char* const kInpSymbols[] = {
    "Zero symbols", "Half symbols", "One symbol", "Two symbols", "Four symbols", "Eight symbols", "Sixteen symbols",
};

const char* const kLegacyMode[] = {
    "G.dmt over ISDN", "G.dmt over Pots", "ANSI T1.413", "G.Lite", "Multi Mode", "Alcatel Mode",
};

const char* const kTargetNoiseMargin[] = {"Max dB", "6 dB", "3 dB"};
const char* const kShutdownMode[] = {"Dying gasp", "Orderly"};

} // namespace

// Each length is taken from its array, so an added text is within the bound at once. Pointers and
// lengths are constants, so the tables are ready before any dynamic initialiser runs.
const AdslTextTable AdslConfigModeTextsA{kConfigModeA, std::size(kConfigModeA)};
const AdslTextTable AdslConfigModeTextsB{kConfigModeB, std::size(kConfigModeB)};
const AdslTextTable DetectedAdslModeTexts{kDetectedMode, std::size(kDetectedMode)};
const AdslTextTable InpSymbolTexts{kInpSymbols, std::size(kInpSymbols)};
const AdslTextTable AdslLegacyModeTexts{kLegacyMode, std::size(kLegacyMode)};
const AdslTextTable TargetNoiseMarginTexts{kTargetNoiseMargin, std::size(kTargetNoiseMargin)};
const AdslTextTable ShutdownModeTexts{kShutdownMode, std::size(kShutdownMode)};

// The cast to BYTE matters where char is signed: byte 0xE9 becomes character 0x00E9, while without
// it sign extension would give 0xFFE9.
CString AdslDisplayText(std::string_view text) {
    CString out;
    for (char c : text)
        out += WCHAR(BYTE(c));
    return out;
}

// Codes in the gaps, 0 included, give "Not specified" and not the unknown-value text of the
// tables. The views refer to static strings and stay valid.
std::string_view SyncFailureCauseText(unsigned code) {
    switch (code) {
    case 5: return "Incompatible line-condition";
    case 10: return "No lock possible";
    case 15: return "Protocol error";
    case 20: return "Message error";
    case 25: return "Spurious ATU detected";
    case 40: return "Forced silence";
    case 45: return "Unselectable operation mode";
    default: return kAdslNotSpecifiedText;
    }
}

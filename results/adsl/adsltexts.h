// The code tables of the ADSL records, kept as data so that every page that
// shows an ADSL mode, a failure cause or a G.INP setting reads one table.
#pragma once

#include "afx.h"

#include <cstddef>
#include <string_view>

#pragma GCC visibility push(default)

struct AdslTextTable {
    const char* const* texts;
    size_t count;
    // The text of a code, or an empty view when the table holds no entry.
    std::string_view Find(size_t code) const {
        return code < count ? std::string_view(texts[code]) : std::string_view();
    }
    // The text of a code, or "!!! Unknown value !!!" beyond the table.
    std::string_view TextOrUnknown(size_t code) const;
};

extern const char kAdslUnknownValueText[];
extern const char kAdslNotSpecifiedText[];

// Configured ADSL mode of configuration versions 1 to 4 (and of the classic
// headers, which use the first entries only).
extern const AdslTextTable AdslConfigModeTextsA;
// Configured ADSL mode of configuration versions 5 to 8; also the ADSL mode
// table of the modem configuration pages.
extern const AdslTextTable AdslConfigModeTextsB;
extern const AdslTextTable DetectedAdslModeTexts;
extern const AdslTextTable InpSymbolTexts;
// Configured and detected mode of the two oldest records.
extern const AdslTextTable AdslLegacyModeTexts;
extern const AdslTextTable TargetNoiseMarginTexts;
extern const AdslTextTable ShutdownModeTexts;

// A table text for display: each byte one character.
CString AdslDisplayText(std::string_view text);

// The failure causes are sparse codes; every other code is "Not specified".
std::string_view SyncFailureCauseText(unsigned code);

#pragma GCC visibility pop

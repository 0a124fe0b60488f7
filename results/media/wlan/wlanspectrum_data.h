// The WLAN spectrum sweep record (type 468): start frequency and step, the
// trace flags and three traces of 256 levels in tenths of dBm; their graph
// values, read-out texts and CSV lines.
#pragma once

#include "../../graphs/graph_types.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_WLAN_SPECTRUM_TYPE = 468;
constexpr size_t kWlanSpectrumPoints = 256, kWlanSpectrumSize = 1544;
constexpr short kWlanNoLevel = -32764;
// Flag bits: the minimum and the maximum trace are present.
constexpr BYTE kWlanSpectrumMin = 1, kWlanSpectrumMax = 2;

struct WlanSpectrum {
    DWORD start = 0; // kHz
    WORD step = 0;   // kHz
    BYTE flags = 0;
    short levels[3][kWlanSpectrumPoints] = {}; // series order: current, maximum, minimum
};
// An unflagged type-468 record holding the whole sweep; false for any other.
bool LoadWlanSpectrum(const CMpRecordReader& record, WlanSpectrum& sweep);

// The graph value of a level (0 stands for -136.0 dBm, 1275 for -8.5 dBm):
// levels outside are drawn at the plot's edge; no value gives none.
DWORD WlanSpectrumGraphValue(short level);
// "%.1f dBm", or "--- dBm" without a value.
CString WlanSpectrumLevelText(short level);
// "%.3lf MHz" of point i.
CString WlanSpectrumFrequencyText(const WlanSpectrum& sweep, unsigned i);
// Whole MHz from the start to start + 256 steps, five label steps.
tagScopeAxis WlanSpectrumXAxis(const WlanSpectrum& sweep);

// The title "WLAN spectrum analyzer;", then the header and the 256 lines.
BOOL ExportWlanSpectrumCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop

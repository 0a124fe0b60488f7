// The per-tone records of line qualification and VDSL, as one table of their
// layouts, and their decoding into what a two-graph page shows: the scale of
// both graphs, the curves, the readout values. Nothing here needs a window.
#pragma once

#include "tonecurves.h"

#include <vector>

#pragma GCC visibility push(default)

// The page that shows a record type.
enum class TonePage : BYTE {
    LqBits,   // CLQMasterBpT
    LqSnr,    // CLQMasterSNR
    LqQln,    // CLQMasterQLN
    LqHlog,   // CLQMasterSATN
    LqLcl,    // CLQLclAtn
    VdslBits, // CVdslGraph
    VdslSnr,  // CVdslSnrGraph
    VdslQln,  // CVdslQlnGraph
    VdslHlog, // CVdslHlogGraph

    // CGfastBptGraph, CGfastSnrGraph, CGfastQlnGraph, CGfastHlogGraph and
    // CVdslNoiseGraph.
    GfastBits,
    GfastSnr,
    GfastQln,
    GfastHlog,
    VdslNoise,
};

enum class ToneBandForm : BYTE {
    None,
    Tone,         // {u16 first tone, u8 attribute}
    Range,        // {u16 first, u16 last, u8 attribute}: attribute from first, 4 from last
    RangeWidened, // as Range; a range whose last tone equals its first ends at first + 1
    Downstream,   // no entries: attribute 1 from tone 0
};

// Where a record type keeps its fields (body offsets; -1: not in the record).
// A band form without a band count reads one band.
struct ToneRecordLayout {
    WORD type;
    TonePage page;
    ToneEncoding encoding;
    int toneCountAt;
    int spacingAt;
    BYTE spacingCode; // the code that selects 8.625 kHz per tone
    int bandCountAt;
    int bandsAt;
    ToneBandForm bands;
    bool zeroBandsDownstream; // ten empty entries colour every tone with attribute 1
    int maskAt;
    int groupAt;
    int currentAt;
    int minimumAt;
    int maximumAt;
    BYTE currentSeries;
    // The values each area holds (0: kToneAreaValues).
    WORD areaTones = 0;
};

// The layout of a record type, or null for a type no per-tone page shows.
const ToneRecordLayout* FindToneLayout(WORD type);
// The page of a record type's layout.
bool IsTonePageType(TonePage page, WORD type);
// The tones of a group of the record (1 where the type has no group size,
// 0 taken as 1).
UINT RecordToneGroup(const ToneRecordLayout& layout, const CMpRecordReader& record);
// The tones a record holds, which its page draws and its tone-table column
// writes: its stated count, cut where its value areas end (their values
// times the group size) or where the record ends. A stated 0 means as many
// tones as an area holds values (4,096, or 2,048 on the G.fast types of
// that size), but no tone on line qualification.
UINT RecordToneCount(const ToneRecordLayout& layout, const CMpRecordReader& record);

// How the value readout reads.
enum class ToneReadoutForm : BYTE {
    Bits,       // "%d"
    BitsTriple, // " %d  /" "  %d  /" "  %d" with " --- /" and " ---" for curves not in the mask
    SnrTriple,  // "%.1f /" " %.1f /" " %.1f dB" with dashes
    Value,      // "%.1f <unit>" or "--- <unit>"
};

// What a two-graph page shows of its record.
struct ToneGraphData {
    bool filled = false;
    bool bars = true;
    UINT tones = 0;
    float kHzPerTone = 4.3125f;
    UINT caption = 0; // string id of the overview caption
    UINT seriesCount = 1;
    bool series2Line = false; // the minimum curve drawn as a line on the bar graphs
    // Bar graphs.
    UINT yMin = 0, yMax = 0;
    int unitMode = 0;
    CString zoomUnit;
    // Line graphs.
    UINT origin = 0, span = 0;
    int labelMin = 0, labelMax = 0;
    int overviewKind = 0, zoomKind = 0;
    UINT lineCount = 1;  // line series the y layout counts
    UINT yLabelStep = 0; // the overview's y label step; 0 leaves the graph's
    bool copyXAxis = false, copyYAxis = false;
    tagScopeAxis xAxis = kGraphEmptyAxis, yAxis = kGraphEmptyAxis;
    bool gapLines = false;
    bool hasFrequencyLabel = false;
    CString frequencyLabel; // label 7386
    // Curves and readouts.
    std::vector<ToneCurve> curves;
    ToneBandList bands;
    ToneReadoutForm readout = ToneReadoutForm::Value;
    CString unit;
    float noValue = kLqNoValue;
    BYTE mask = 0;
    std::vector<float> current, minimum, maximum;
};

// Decodes a record for the page; a record of a type the page does not show,
// or one still flagged as in tester byte order, gives an empty graph (not
// filled, no tones).
ToneGraphData DecodeToneRecord(TonePage page, const CMpRecordReader& record, WORD storedType);

// The three readouts of tone n.
CString ToneNumberText(UINT n);
CString ToneFrequencyText(UINT n, float kHzPerTone);
CString ToneValueText(const ToneGraphData& data, UINT n);

// The axis block at a body offset (13 bytes; the empty axis when the record
// does not hold it).
tagScopeAxis ReadScopeAxis(const CMpRecordReader& record, size_t at);

// Brings a type-101 body from tester byte order: the tone count and the
// first tones of the ten band entries.
void SwapRecord101(CMpByteSwapper& body);

#pragma GCC visibility pop

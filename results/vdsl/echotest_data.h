// The xDSL echo test record (types 196 and 218) apart from its window: three
// curves of 4096 samples in 8.8 fixed point (Reverb, Medley or Collision,
// Quiet), each with a status value and a cause code; the graph the page
// draws, the readouts and the lines of its own CSV file.
#pragma once

#include "../linequal/tonerecords.h"

#include <array>
#include <string>

#pragma GCC visibility push(default)

inline constexpr UINT kEchoPoints = 4096;
inline constexpr size_t kEchoBlockSize = 8196; // status, cause, 2 unused, samples
inline constexpr UINT kEchoCurves = 3;

struct EchoCurve {
    BYTE status = 0;
    BYTE cause = 0;
    std::array<WORD, kEchoPoints> samples{};
};

struct EchoRecord {
    bool loaded = false;    // type 196 or 218 as stored, holding all three blocks
    bool collision = false; // type 218: the middle curve is the Collision phase
    std::array<EchoCurve, kEchoCurves> curves{};
};

EchoRecord DecodeEchoRecord(const CMpRecordReader& record, WORD storedType);
// What the page draws: 4096 tones (none when not loaded), three line series
// of the samples' integer parts with attributes 0, 1, 2.
ToneGraphData EchoGraph(const EchoRecord& echo);

// "Ok", "Line error" ... for the cause codes, "" for 0, "Unkn. [0x2A]" for
// codes without a text.
CString EchoCauseText(BYTE cause);
// The readouts of point i: its frequency ((i + 1) x 4.3125 kHz) and a
// sample ("%.2f" of sample / 256).
CString EchoFrequencyText(UINT i);
CString EchoSampleText(WORD sample);

// The file: a header line, then "i;reverb;middle;quiet" for every point
// with the samples as whole 16-bit values (none without a record).
std::u16string EchoCsvText(const EchoRecord& echo);
// Writes that text (UTF-16LE, no byte-order mark) to the file at path: into
// a temporary file beside it, renamed over the name once whole. False (and
// the old file untouched) when any step fails.
bool WriteEchoCsvFile(LPCWSTR path, const EchoRecord& echo);

#pragma GCC visibility pop

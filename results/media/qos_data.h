// The VLAN part (4 bytes: VLAN ID, sent and received priority) and the
// marking part (6 bytes: DSCP flag, sent, received; ToS flag, sent,
// received) of the QoS results, as grid rows and CSV lines.
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr size_t kQosVlanSize = 4, kQosMarkingSize = 6;
constexpr WORD kQosNoVlanId = 0xFFFB;
constexpr BYTE kQosNotAvailable = 0xFE;
constexpr COLORREF kQosMismatch = RGB(255, 150, 0);

// How the rows show: Marked writes priorities through the number formatter
// and marks mismatches; Plain writes them as "%d" and marks nothing.
enum class QosRowStyle { Marked, Plain };

// Rows of three columns: label, received, sent. The parts must lie in the
// record (the callers check the body's size).
void AddQosVlanRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, const CString& prefix,
                    bool showVlanId, QosRowStyle style = QosRowStyle::Marked);
void AddQosMarkingRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, const CString& prefix,
                       QosRowStyle style = QosRowStyle::Marked);

// The configured input type: 0 "ToS", 1 "DSCP".
CString FormatQosInputType(BYTE v);

BOOL WriteCsvQosVlan(const CMpRecordReader& r, size_t at, const CString& prefix, HANDLE file);
BOOL WriteCsvQosMarking(const CMpRecordReader& r, size_t at, const CString& prefix, HANDLE file);

#pragma GCC visibility pop

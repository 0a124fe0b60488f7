// The RFC 2544 frame-loss record (types 337, 353, 364, 404, 507, 620): per
// frame size a ring of up to 100 steps. The page shows the set-up, then
// either the summary (one row per frame size, from its summary step) or
// the steps of one frame size with their graph; the CSV writes the set-up
// and every step of every frame size in ring order.
#pragma once

#include "ethrows.h"

#include <vector>

#pragma GCC visibility push(default)

class CPointLineGraph;
class CSpreadSheet;
class CWnd;

// Whether the stored type word is one of the page's.
bool IsRfcFrameLossRecord(const tagMpRecord* record, BYTE version);

// Appends the set-up rows (404: the per-frame-size rows first).
void FillRfcFrameLossSetup(const tagMpRecord* record, BYTE version, CSpreadSheet& setup);

// The button labels: the frame size of step 0 of each tested frame size
// (at most eight); empty for a frame size the record does not hold.
std::vector<CString> RfcFrameLossButtonTexts(const tagMpRecord* record, BYTE version);

// The step of a frame size the summary shows: the first of the first two
// consecutive succeeded steps in ring order, the last step in ring order
// when there is no such pair; -1 when the frame size has no step.
int RfcFindLossSummaryStep(const tagMpRecord* record, BYTE version, int frame);

// The summary view of the result grid (the graph is the caller's to hide).
void ShowRfcLossSummary(const tagMpRecord* record, BYTE version, CSpreadSheet& result);
// The steps view of a frame size: result grid and graph. FALSE, changing
// nothing, for a frame size not below the frame-size count.
BOOL ShowRfcLossSteps(const tagMpRecord* record, BYTE version, int frame, CSpreadSheet& result,
                      CPointLineGraph& graph, const RECT& area, CWnd* page);

// The record's caption, set-up and step lines; nothing for another stored
// type word. FALSE at the first failed write.
BOOL ExportRfcFrameLossCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop

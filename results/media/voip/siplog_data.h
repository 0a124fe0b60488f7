// The SIP message log of the VoIP line and registration results: the
// timed ring of 100 entries (message code, direction, tick) with its
// reference date, the message texts, the entry times, the grid rows and the
// CSV lines. The untimed form (code and direction) shares the texts and the
// ring order.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr size_t kSipLogBlockSize = 712, kSipLogEntries = 100;

// "SIP invite" ... for the request codes 10000 to 10011, else the response
// text "Response: <code>  [<reason>]".
CString GetSipMessageText(WORD code);
CString GetSipResponseText(WORD code);
// "U->N" for 1, "N->U" for 0, else empty.
CString SipDirectionText(BYTE direction);

// The date that turns ticks into times; each page class showing a timed log
// keeps one, zeroed when a page of the class is constructed.
struct SipLogReference {
    DWORD tick = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Takes the block's reference tick, and its date unless all five date bytes
// are zero (the date read before stays then). Nothing when the block's
// reference is not wholly in the body.
void SetSipLogReference(SipLogReference& reference, const CMpRecordReader& record, size_t block);
// "dd.mm.yy  hh:mm:ss:mmm" of an entry's tick.
CString FormatSipLogTime(const SipLogReference& reference, DWORD tick);

// Where a log's ring stands: the indices shown, oldest first, and the state.
struct SipLogRing {
    enum State { Entries, DataError, NoData } state = NoData;
    bool wrapped = false;
    std::vector<size_t> indices;
};
// The ring of a log whose present, wrapped and fill bytes stand at the
// block's start; only entries wholly in the body are listed.
SipLogRing ReadSipLogRing(const CMpRecordReader& record, size_t block, size_t firstEntry, size_t entrySize);

// The timed log's rows ("Time:", "Direction:", "Info:"), the reference
// updated first; the state's text ("Log data error", "No log data
// available") in the given column. Directions 1 and 0 colour columns 0 and
// 1 blue and red. attention: the wrapped log's attention text, else empty.
void AddSipLogRows(IsdnGrid& grid, const CMpRecordReader& record, size_t block, SipLogReference& reference,
                   int stateColumn, CString& attention);
// The timed log as CSV lines: the state's line, or the attention line of a
// wrapped log and one line per entry (time, direction, message; an empty
// direction keeps its field).
BOOL WriteCsvSipLog(HANDLE file, const CMpRecordReader& record, size_t block, SipLogReference& reference);

#pragma GCC visibility pop

// IsdnBytes: a bounded read-only view of an ISDN result body or of a part of
// the older fixed protocol. The ISDN layouts start with the record's type
// code at byte 0, so offsets are the same for container bodies and older
// type data. A field that the view does not hold reads as missing.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <cstddef>

#pragma GCC visibility push(default)

class CMeasureProtocol;

struct IsdnBytes {
    const BYTE* data = nullptr;
    size_t size = 0;

    bool Has(size_t offset, size_t width = 1) const {
        return data && offset <= size && width <= size - offset;
    }
    // The byte, or -1 when the view ends before it.
    int Byte(size_t offset) const { return Has(offset) ? data[offset] : -1; }
    BYTE ByteOr(size_t offset, BYTE fallback) const { return Has(offset) ? data[offset] : fallback; }
    // Host-order fields (the container converts records at intake); 0 when
    // missing, so callers test Has first where a missing field matters.
    WORD Word(size_t offset) const { return Has(offset, 2) ? MpGetWord(data + offset) : 0; }
    DWORD Dword(size_t offset) const { return Has(offset, 4) ? MpGetDword(data + offset) : 0; }
    // The view from offset on, at most length bytes; empty past the end.
    IsdnBytes Sub(size_t offset, size_t length = size_t(-1)) const;
};

// The body of a container record (behind the line number in version 6);
// empty for a null record.
IsdnBytes IsdnRecordBody(const tagMpRecord* record, BYTE version);
// The whole type field of a record, 0 for none.
WORD IsdnWholeType(const tagMpRecord* record);
// The older protocol's data of a type (its stored block, type byte first).
IsdnBytes IsdnOldTypeData(const CMeasureProtocol* protocol, int type);
// Whether the older protocol keeps its ISDN results in the fixed header
// parts (header formats 2 and 3).
bool IsdnOldFixedHeader(const CMeasureProtocol* protocol);
// A fixed header part of the older protocol, of the width given (empty when
// the pointer is null).
IsdnBytes IsdnOldPart(const BYTE* part, size_t width);

#pragma GCC visibility pop

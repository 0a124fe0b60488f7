// What is wrong with a protocol file that does not read as one, and the
// message that tells the user so.
#pragma once

#include <afx.h>

#include <cstddef>

#pragma GCC visibility push(default)

class CHmp5;

enum class MpFileFault {
    None,
    Empty,         // no bytes at all
    NotAProtocol,  // neither a container nor a complete older protocol
    Cut,           // the file ends before the data its header announces
    BadLayout,     // the container's header names a layout that is not read
    RecordPastEnd, // a record of the list runs past the end of the data
};

struct MpFileCheck {
    MpFileFault fault = MpFileFault::None;
    int record = 0; // RecordPastEnd: the record's number, from 1
};

// The fault of a container file image (its file-type name already matched)
// after container.LoadFromMemory gave loaded: why the load refused it, else
// a record of the list that runs past the end.
MpFileCheck MpContainerImageFault(BOOL loaded, const CHmp5& container);

// The message for a file that was not opened: its path as the user reads it,
// then what is wrong.
CString MpFileFaultText(const CString& path, const MpFileCheck& check);

#pragma GCC visibility pop

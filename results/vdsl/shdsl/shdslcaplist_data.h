// The capability lists of types 73 and 83 apart from their window: each
// byte of a list as "0x%.2X" beside the name of its field, by the list's
// revision (1 or 2), up to the list's length and the type's limit and never
// past the record.
#pragma once

#include "../../isdn/isdnbytes.h"

#include <vector>

#pragma GCC visibility push(default)

struct ShdslCapRow {
    CString label;
    CString value;
};

CString ShdslCapListLabel(int revision, int row);
// The rows of one list; one "Error:" row for a revision other than 1 and 2.
std::vector<ShdslCapRow> ShdslCapListRows(const IsdnBytes& list, size_t limit);

#pragma GCC visibility pop

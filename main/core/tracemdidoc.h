// CTraceMDIDoc: the document of one trace (its recording and file come with
// the trace document's own work).
#pragma once

#include <afxwin.h>

class CTraceMDIDoc : public CDocument {
    DECLARE_DYNCREATE(CTraceMDIDoc)

public:
    CTraceMDIDoc() = default;
};

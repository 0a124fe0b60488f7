#include "tracemdidoc.h"

IMPLEMENT_DYNCREATE(CTraceMDIDoc, CDocument)

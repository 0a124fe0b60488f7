/*
 * Prints a container through a short-lived result document, which is closed even when it is no
 * CSetDocument and nothing was printed.
 */
#include "protocolprint.h"

#include "setdocument.h"
#include "zodovmdi.h"

BOOL PrintProtocolContainer(CHmp5* pContainer) {
    CZodovMDIApp* app = ZodovApp();
    if (!app || !app->GetResultTemplate()) return FALSE;
    CDocument* doc = app->NewResultDocument();
    if (!doc) return FALSE;
    if (auto* result = dynamic_cast<CSetDocument*>(doc)) result->PrintContainer(pContainer);
    doc->OnCloseDocument();
    return TRUE;
}

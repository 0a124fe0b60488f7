#include "mpprintpages.h"

#include "mptypes.h"

// The printing makes these pages by name.
MP_NAMED_CREATOR("CAttachmentDlg", MpCreatePage<CAttachmentDlg>);
MP_NAMED_CREATOR("CSignDlg", MpCreatePage<CSignDlg>);

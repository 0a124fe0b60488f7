// The pages of the header records (date, number, system date, software
// version, supplementary-service configuration, protocol name, customer and
// installer address). They show nothing (the view reads these records into
// its header itself) and have no dialog; the tab building creates and drops
// them for each header record.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"

#pragma GCC visibility push(default)

#define MP_DECLARE_HEADER_PAGE(cls)                                                                          \
    class cls : public CMDlgView {                                                                           \
    public:                                                                                                  \
        explicit cls(CWnd* pParent = nullptr) : CMDlgView(MP_TITLE_HEADER, pParent) {}                       \
    }

MP_DECLARE_HEADER_PAGE(CDate);
MP_DECLARE_HEADER_PAGE(CNumber);
MP_DECLARE_HEADER_PAGE(CSystemDate);
MP_DECLARE_HEADER_PAGE(CSWVersion);
MP_DECLARE_HEADER_PAGE(CConfigSupplServ);
MP_DECLARE_HEADER_PAGE(CMPName);
MP_DECLARE_HEADER_PAGE(CCustomerAddress);
MP_DECLARE_HEADER_PAGE(CInstallerAddress);

#undef MP_DECLARE_HEADER_PAGE

#pragma GCC visibility pop

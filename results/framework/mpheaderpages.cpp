#include "mpheaderpages.h"

namespace {

// The software-version record's only multi-byte field is the 32-bit serial
// number at body byte 9.
void ConvertSoftwareVersion(CMpByteSwapper& body) {
    body.Dword(9);
}

} // namespace

MP_PAGE_CLASS(CDate, MpCreatePage<CDate>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CNumber, MpCreatePage<CNumber>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CSystemDate, MpCreatePage<CSystemDate>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CSWVersion, MpCreatePage<CSWVersion>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CConfigSupplServ, MpCreatePage<CConfigSupplServ>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CMPName, MpCreatePage<CMPName>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CCustomerAddress, MpCreatePage<CCustomerAddress>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CInstallerAddress, MpCreatePage<CInstallerAddress>, MpPlainFilter, nullptr);

// Big-endian header records: the bodies of these need no swap but 31's.
MP_BYTE_ORDER(2, nullptr);
MP_BYTE_ORDER(17, nullptr);
MP_BYTE_ORDER(31, ConvertSoftwareVersion);
MP_BYTE_ORDER(33, nullptr);
MP_BYTE_ORDER(47, nullptr);
MP_BYTE_ORDER(64, nullptr);
MP_BYTE_ORDER(65, nullptr);

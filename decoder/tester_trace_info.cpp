// Start-trace information (0xF2): the tester, its firmware and options, the
// access and the session, in structure versions 0 to 3.
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

#include <cstring>

namespace qxdec {
namespace {

// Prints the start-trace information of a tester as labelled lines. DecodeTraceInfo checks the
// structure version and the exact record length first, then picks the field offsets for that
// version and collects in TraceInfo what later fields depend on. Most lines are formatted into
// c.text and printed by Line before the next one reuses that buffer. Options go through
// OptionWriter, which turns set bits into names by their position in a list. Device and firmware
// version also decide which code tables name the access.
constexpr int kTraceInfoIndent = 0;
// Indexed by structure version. The length must match exactly, and this is what lets the code
// below read fixed offsets without HasBytes: the last byte read is 55 in version 0, 60 in version
// 1 and 70 in version 2, while version 3 reads up to byte 73 of its 76.
constexpr DWORD kLengthByVersion[4] = {56, 61, 71, 76};
// With this length the session text fills bytes 39 to 55 in the old layout and 33 to 49 in version
// 3, right up to the field that follows or the end of the record.
constexpr DWORD kTextFieldLength = 17; // session text
// The date fills bytes 24 to 32, or 20 to 28 in version 3; the device code begins at the next
// byte.
constexpr DWORD kDateLength = 9;

const tCodeText kCountries[] = {
    {0x41, IDS_TR_CTRY_AT}, {0x42, IDS_TR_CTRY_BE}, {0x43, IDS_TR_CTRY_CZ}, {0x44, IDS_TR_CTRY_DE},
    {0x45, IDS_TR_CTRY_ES}, {0x46, IDS_TR_CTRY_FR}, {0x47, IDS_TR_CTRY_GR}, {0x48, IDS_TR_CTRY_NL},
    {0x49, IDS_TR_CTRY_IT}, {0x4B, IDS_TR_CTRY_KR}, {0x4C, IDS_TR_CTRY_LV}, {0x4D, IDS_TR_CTRY_HU},
    {0x4E, IDS_TR_CTRY_NO}, {0x4F, IDS_TR_CTRY_HR}, {0x50, IDS_TR_CTRY_PL}, {0x51, IDS_TR_CTRY_SA},
    {0x52, IDS_TR_CTRY_PT}, {0x53, IDS_TR_CTRY_FI}, {0x54, IDS_TR_CTRY_TH}, {0x55, IDS_TR_CTRY_UK},
    {0xFF, IDS_TR_DASH},    {0, IDS_NONE},          {0, IDS_UNKNOWN},
};

// The numbering differs from kAccessTypes, so the right table matters: code 1 is IDS_TR_AT_BRI
// here and IDS_TR_AT_U there. Code 0 is a real entry, so the closing rows can't be told from it by
// their code alone.
const tCodeText kAccessTypesOld[] = {
    {0, IDS_TR_AT_ADSL}, {1, IDS_TR_AT_BRI}, {2, IDS_TR_AT_U}, {3, IDS_TR_AT_PRI}, {4, IDS_TR_AT_AB},
    {5, IDS_EMPTY},      {6, IDS_TR_AT_LT},  {0, IDS_NONE},    {0, IDS_UNKNOWN},
};

// Codes 0x03, 0x0A and 0x1A have no entry.
const tCodeText kAccessTypes[] = {
    {0x00, IDS_TR_AT_BRI},
    {0x01, IDS_TR_AT_U},
    {0x02, IDS_TR_AT_AB},
    {0x04, IDS_TR_AT_PRI},
    {0x05, IDS_TR_AT_X21},
    {0x06, IDS_TR_AT_ADSL},
    {0x07, IDS_TR_AT_SHDSL2},
    {0x08, IDS_TR_AT_LT},
    {0x09, IDS_EMPTY},
    {0x0B, IDS_TR_AT_ETHERNET},
    {0x0C, IDS_TR_AT_SHDSL4},
    {0x0D, IDS_TR_AT_VDSL},
    {0x0E, IDS_TR_AT_SHDSL6},
    {0x0F, IDS_TR_AT_SHDSL8},
    {0x10, IDS_TR_AT_XDSL_AUTO},
    {0x11, IDS_TR_AT_KELVANE},
    {0x12, IDS_TR_AT_DEVICE_TEST},
    {0x13, IDS_TR_AT_VDSL_BONDING},
    {0x14, IDS_TR_AT_GPON},
    {0x15, IDS_TR_AT_LTE},
    {0x16, IDS_TR_AT_GFAST},
    {0x17, IDS_TR_AT_GFAST_BONDING},
    {0x18, IDS_TR_AT_WLAN},
    {0x19, IDS_TR_AT_FIBRE},
    {0x1B, IDS_TR_AT_XGSPON},
    {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};

// The codes are not those of kAccessModes: 1 is IDS_TR_AM_TE_PP here but IDS_TR_AM_TE_AUTO there,
// and 13 is IDS_TR_AM_ATU_R here but IDS_TR_AM_LINE_TEST there.
const tCodeText kAccessModesOld[] = {
    {0, IDS_TR_AM_TE_AUTO},
    {1, IDS_TR_AM_TE_PP},
    {2, IDS_TR_AM_TE_PMP},
    {3, IDS_TR_AM_NT_PP},
    {4, IDS_TR_AM_NT_PMP},
    {5, IDS_TR_AM_SBUS_MONITOR},
    {6, IDS_TR_AM_SBUS_RECORDER},
    {7, IDS_TR_AM_S_PASSIVE},
    {8, IDS_TR_AM_PRI_MONITOR},
    {9, IDS_TR_AM_PRI_RECORDER},
    {10, IDS_TR_AM_LEASED},
    {11, IDS_TR_AM_AB_TERMINAL},
    {12, IDS_TR_AM_ANALOG_MONITOR},
    {13, IDS_TR_AM_ATU_R},
    {14, IDS_TR_AM_ATU_R},
    {15, IDS_TR_AM_MODEM},
    {16, IDS_TR_AM_PC_ADSL},
    {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};

// The codes have gaps at 0x17, 0x1A to 0x1F, 0x3F and 0x4C, so rows must be found by code and not
// by position.
const tCodeText kAccessModes[] = {
    {0x00, IDS_TR_AM_NO_MODE},
    {0x01, IDS_TR_AM_TE_AUTO},
    {0x02, IDS_TR_AM_TE_PP},
    {0x03, IDS_TR_AM_TE_PMP},
    {0x04, IDS_TR_AM_NT_PP},
    {0x05, IDS_TR_AM_NT_PMP},
    {0x06, IDS_TR_AM_SBUS_MONITOR},
    {0x07, IDS_TR_AM_SBUS_RECORDER},
    {0x08, IDS_TR_AM_PRI_MONITOR},
    {0x09, IDS_TR_AM_PRI_RECORDER},
    {0x0A, IDS_TR_AM_LEASED},
    {0x0B, IDS_TR_AM_AB_TERMINAL},
    {0x0C, IDS_TR_AM_ANALOG_MONITOR},
    {0x0D, IDS_TR_AM_LINE_TEST},
    {0x0E, IDS_TR_AM_ATU_R},
    {0x0F, IDS_TR_AM_ATU_R},
    {0x10, IDS_TR_AM_MODEM},
    {0x11, IDS_TR_AM_PC_ADSL},
    {0x12, IDS_TR_AM_SHDSL},
    {0x13, IDS_TR_AM_STUC2},
    {0x14, IDS_TR_AM_STUR2},
    {0x15, IDS_TR_AM_STUC4},
    {0x16, IDS_TR_AM_STUR4},
    {0x18, IDS_TR_AM_ATU_R_BRIDGE},
    {0x19, IDS_TR_AM_ATU_R_ROUTER},
    {0x20, IDS_TR_AM_IP},
    {0x21, IDS_TR_AM_STUC_ATM},
    {0x22, IDS_TR_AM_STUR_ATM},
    {0x23, IDS_TR_AM_STUC_TDM},
    {0x24, IDS_TR_AM_STUR_TDM},
    {0x25, IDS_TR_AM_STUC_PRI},
    {0x26, IDS_TR_AM_STUR_PRI},
    {0x27, IDS_TR_AM_STUC_ATM_BRIDGE},
    {0x28, IDS_TR_AM_STUR_ATM_BRIDGE},
    {0x29, IDS_TR_AM_STUC_ATM_ROUTER},
    {0x2A, IDS_TR_AM_STUR_ATM_ROUTER},
    {0x2B, IDS_TR_AM_LINE_TEST_2W},
    {0x2C, IDS_TR_AM_VTU_R},
    {0x2D, IDS_TR_AM_VTU_R_ROUTER},
    {0x2E, IDS_TR_AM_VTU_R_BRIDGE},
    {0x2F, IDS_TR_AM_ETH_RAW},
    {0x30, IDS_TR_AM_STUC_EFM},
    {0x31, IDS_TR_AM_STUR_EFM},
    {0x32, IDS_TR_AM_STUC_EFM_BRIDGE},
    {0x33, IDS_TR_AM_STUR_EFM_BRIDGE},
    {0x34, IDS_TR_AM_STUC_EFM_ROUTER},
    {0x35, IDS_TR_AM_STUR_EFM_ROUTER},
    {0x36, IDS_TR_AM_STUC_ITC},
    {0x37, IDS_TR_AM_STUR_ITC},
    {0x38, IDS_TR_AM_COPPER},
    {0x39, IDS_TR_AM_XTU_R},
    {0x3A, IDS_TR_AM_VTU_C},
    {0x3B, IDS_TR_AM_STUC_HDLC},
    {0x3C, IDS_TR_AM_STUR_HDLC},
    {0x3D, IDS_TR_AM_LINE_TEST_KELVANE},
    {0x3E, IDS_TR_AM_ETH_CABLE},
    {0x40, IDS_TR_AM_GPON_R},
    {0x41, IDS_TR_AM_GPON_R_ROUTER},
    {0x42, IDS_TR_AM_GPON_R_BRIDGE},
    {0x43, IDS_TR_AM_LTE},
    {0x44, IDS_TR_AM_STUR_AUTO},
    {0x45, IDS_TR_AM_STUC_AUTO},
    {0x46, IDS_TR_AM_STUR_AUTO_BRIDGE},
    {0x47, IDS_TR_AM_STUC_AUTO_BRIDGE},
    {0x48, IDS_TR_AM_STUR_AUTO_ROUTER},
    {0x49, IDS_TR_AM_STUC_AUTO_ROUTER},
    {0x4A, IDS_TR_AM_WLAN},
    {0x4B, IDS_TR_AM_FIBRE},
    {0x4D, IDS_TR_AM_XGSPON_R},
    {0x4E, IDS_TR_AM_XGSPON_R_ROUTER},
    {0x4F, IDS_TR_AM_XGSPON_R_BRIDGE},
    {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};

// Tester models by device code; 0 where no model has the code.
const WORD kDevices[] = {
    IDS_TR_DEV_0,  IDS_TR_DEV_1,  IDS_TR_DEV_2,  IDS_TR_DEV_3,  IDS_TR_DEV_4,  IDS_TR_DEV_5,  IDS_TR_DEV_6,
    IDS_TR_DEV_7,  IDS_TR_DEV_8,  IDS_TR_DEV_9,  IDS_TR_DEV_10, IDS_TR_DEV_11, IDS_TR_DEV_12, 0,
    IDS_TR_DEV_14, IDS_TR_DEV_15, IDS_TR_DEV_16, IDS_TR_DEV_17, IDS_TR_DEV_18, IDS_TR_DEV_19, IDS_TR_DEV_20,
    IDS_TR_DEV_21, IDS_TR_DEV_22, IDS_TR_DEV_23, IDS_TR_DEV_24, IDS_TR_DEV_25, IDS_TR_DEV_26, IDS_TR_DEV_27,
    IDS_TR_DEV_28, IDS_TR_DEV_29, IDS_TR_DEV_30, IDS_TR_DEV_31, IDS_TR_DEV_32, IDS_TR_DEV_33, IDS_TR_DEV_34,
    IDS_TR_DEV_35, IDS_TR_DEV_36, IDS_TR_DEV_37, IDS_TR_DEV_38, IDS_TR_DEV_39, IDS_TR_DEV_40, IDS_TR_DEV_41,
    IDS_TR_DEV_42, IDS_TR_DEV_43, IDS_TR_DEV_44, IDS_TR_DEV_45, IDS_TR_DEV_46, IDS_TR_DEV_47, IDS_TR_DEV_48,
    IDS_TR_DEV_49, IDS_TR_DEV_50, IDS_TR_DEV_51, IDS_TR_DEV_52, IDS_TR_DEV_53, IDS_TR_DEV_54, IDS_TR_DEV_55,
    IDS_TR_DEV_56, IDS_TR_DEV_57, IDS_TR_DEV_58, IDS_TR_DEV_59, IDS_TR_DEV_60, IDS_TR_DEV_61,
};

// Device codes that choose the option list.
constexpr DWORD kDeviceIsdnTester = 7;  // the 112-name list
constexpr DWORD kDeviceXdslTester = 16; // the 78-name list
// Compared with the word at data bytes 16 and 17 in versions 0 and 1, not with the device code.
constexpr DWORD kXdslOptionSelector = 28;

// The full list of an ISDN and multi-service tester (112 names).
const WORD kOptionsFull[] = {
    IDS_TR_OPT_BRI_TE,       IDS_TR_OPT_BRI_NT,
    IDS_TR_OPT_U_INTERFACE,  IDS_TR_OPT_PRI_TE,
    IDS_TR_OPT_PRI_NT,       IDS_TR_OPT_PRI_MONITOR,
    IDS_TR_OPT_SBUS_MONITOR, IDS_TR_OPT_SBUS_RECORDER,
    IDS_TR_OPT_AB_TERMINAL,  IDS_TR_OPT_ANALOG_MONITOR,
    IDS_TR_OPT_LEASED_LINE,  IDS_TR_OPT_X31,
    IDS_TR_OPT_X21,          IDS_TR_OPT_BERT,
    IDS_TR_OPT_BERT_G821,    IDS_TR_OPT_BERT_G826,
    IDS_TR_OPT_CLIP,         IDS_TR_OPT_COLP,
    IDS_TR_OPT_CFU,          IDS_TR_OPT_CFB,
    IDS_TR_OPT_CFNR,         IDS_TR_OPT_CD,
    IDS_TR_OPT_CW,           IDS_TR_OPT_HOLD,
    IDS_TR_OPT_ECT,          IDS_TR_OPT_3PTY,
    IDS_TR_OPT_CONF,         IDS_TR_OPT_AOC,
    IDS_TR_OPT_MCID,         IDS_TR_OPT_UUS,
    IDS_TR_OPT_CCBS,         IDS_TR_OPT_TP,
    IDS_TR_OPT_MSN_QUERY,    IDS_TR_OPT_CF_QUERY,
    IDS_TR_OPT_SERVICE_TEST, IDS_TR_OPT_L1_TEST,
    IDS_TR_OPT_D_TRACE,      IDS_TR_OPT_B_TEST,
    IDS_TR_OPT_LOOP_TEST,    IDS_TR_OPT_VOLTAGE,
    IDS_TR_OPT_REMOTE,       IDS_TR_OPT_PC_TRACE,
    IDS_TR_OPT_TRACE_MEMORY, IDS_TR_OPT_AUTO_TEST,
    IDS_TR_OPT_REPORTS,      IDS_TR_OPT_DTMF,
    IDS_TR_OPT_PULSE_DIAL,   IDS_TR_OPT_CALLER_ID,
    IDS_TR_OPT_METERING,     IDS_TR_OPT_1TR6,
    IDS_TR_OPT_CORNET,       IDS_TR_OPT_V5,
    IDS_TR_OPT_PRI_BERT,     IDS_TR_OPT_DATA_CALL,
    IDS_TR_OPT_SPEECH_CALL,  IDS_TR_OPT_HEADSET,
    IDS_TR_OPT_ADSL,         IDS_TR_OPT_ADSL2P,
    IDS_TR_OPT_ADSL_A,       IDS_TR_OPT_ADSL_B,
    IDS_TR_OPT_ADSL_J,       IDS_TR_OPT_ADSL_M,
    IDS_TR_OPT_SHDSL2,       IDS_TR_OPT_SHDSL4,
    IDS_TR_OPT_SHDSL_EOC,    IDS_TR_OPT_VDSL2,
    IDS_TR_OPT_VECTORING,    IDS_TR_OPT_VDSL35B,
    IDS_TR_OPT_VDSL_BONDING, IDS_TR_OPT_GFAST,
    IDS_TR_OPT_ATM,          IDS_TR_OPT_ATM_OAM,
    IDS_TR_OPT_PPPOA,        IDS_TR_OPT_PPPOE,
    IDS_TR_OPT_BRIDGE,       IDS_TR_OPT_ROUTER,
    IDS_TR_OPT_ETHERNET,     IDS_TR_OPT_ETHERNET_1G,
    IDS_TR_OPT_RFC2544,      IDS_TR_OPT_TRAFFIC,
    IDS_TR_OPT_PING,         IDS_TR_OPT_TRACE_ROUTE,
    IDS_TR_OPT_DOWNLOAD,     IDS_TR_OPT_UPLOAD,
    IDS_TR_OPT_IPERF,        IDS_TR_OPT_SPEED_TEST,
    IDS_TR_OPT_TR069,        IDS_TR_OPT_SIP,
    IDS_TR_OPT_H323,         IDS_TR_OPT_PESQ,
    IDS_TR_OPT_IPTV,         IDS_TR_OPT_VLAN,
    IDS_TR_OPT_IPV6,         IDS_TR_OPT_WEB,
    IDS_TR_OPT_COPPER,       IDS_TR_OPT_TDR,
    IDS_TR_OPT_LINE_SCOPE,   IDS_TR_OPT_SPECTRUM,
    IDS_TR_OPT_NOISE,        IDS_TR_OPT_LOAD_COIL,
    IDS_TR_OPT_INSULATION,   IDS_TR_OPT_POE,
    IDS_TR_OPT_CABLE,        IDS_TR_OPT_GPON,
    IDS_TR_OPT_XGSPON,       IDS_TR_OPT_OPTICAL,
    IDS_TR_OPT_SFP,          IDS_TR_OPT_LTE,
    IDS_TR_OPT_WLAN,         IDS_TR_OPT_NETSCAN,
    IDS_TR_OPT_PATH_MTU,     IDS_TR_OPT_PORT_CHECK,
};

// The list of an xDSL tester (78 names).
const WORD kOptionsXdsl[] = {
    IDS_TR_OPT_ADSL,         IDS_TR_OPT_ADSL2P,     IDS_TR_OPT_ADSL_A,       IDS_TR_OPT_ADSL_B,
    IDS_TR_OPT_ADSL_J,       IDS_TR_OPT_ADSL_M,     IDS_TR_OPT_SHDSL2,       IDS_TR_OPT_SHDSL4,
    IDS_TR_OPT_SHDSL_EOC,    IDS_TR_OPT_VDSL2,      IDS_TR_OPT_VECTORING,    IDS_TR_OPT_VDSL35B,
    IDS_TR_OPT_VDSL_BONDING, IDS_TR_OPT_GFAST,      IDS_TR_OPT_ATM,          IDS_TR_OPT_ATM_OAM,
    IDS_TR_OPT_VPI_SCAN,     IDS_TR_OPT_PPPOA,      IDS_TR_OPT_PPPOE,        IDS_TR_OPT_BRIDGE,
    IDS_TR_OPT_ROUTER,       IDS_TR_OPT_DHCP,       IDS_TR_OPT_ETHERNET,     IDS_TR_OPT_ETHERNET_1G,
    IDS_TR_OPT_RFC2544,      IDS_TR_OPT_TRAFFIC,    IDS_TR_OPT_LACP,         IDS_TR_OPT_PING,
    IDS_TR_OPT_TRACE_ROUTE,  IDS_TR_OPT_DOWNLOAD,   IDS_TR_OPT_UPLOAD,       IDS_TR_OPT_IPERF,
    IDS_TR_OPT_SPEED_TEST,   IDS_TR_OPT_TR069,      IDS_TR_OPT_SIP,          IDS_TR_OPT_H323,
    IDS_TR_OPT_PESQ,         IDS_TR_OPT_IPTV,       IDS_TR_OPT_MULTICAST,    IDS_TR_OPT_VLAN,
    IDS_TR_OPT_IPV6,         IDS_TR_OPT_WEB,        IDS_TR_OPT_NETSCAN,      IDS_TR_OPT_PATH_MTU,
    IDS_TR_OPT_PORT_CHECK,   IDS_TR_OPT_COPPER,     IDS_TR_OPT_TDR,          IDS_TR_OPT_LINE_SCOPE,
    IDS_TR_OPT_SPECTRUM,     IDS_TR_OPT_NOISE,      IDS_TR_OPT_LOAD_COIL,    IDS_TR_OPT_INSULATION,
    IDS_TR_OPT_VOLTAGE,      IDS_TR_OPT_LOCAL_LOOP, IDS_TR_OPT_CABLE,        IDS_TR_OPT_POE,
    IDS_TR_OPT_BRI_TE,       IDS_TR_OPT_BRI_NT,     IDS_TR_OPT_U_INTERFACE,  IDS_TR_OPT_PRI_TE,
    IDS_TR_OPT_AB_TERMINAL,  IDS_TR_OPT_D_TRACE,    IDS_TR_OPT_SERVICE_TEST, IDS_TR_OPT_BERT,
    IDS_TR_OPT_REMOTE,       IDS_TR_OPT_PC_TRACE,   IDS_TR_OPT_TRACE_MEMORY, IDS_TR_OPT_AUTO_TEST,
    IDS_TR_OPT_REPORTS,      IDS_TR_OPT_SCRIPTS,    IDS_TR_OPT_MEMORY,       IDS_TR_OPT_BATTERY,
    IDS_TR_OPT_USB,          IDS_TR_OPT_GPON,       IDS_TR_OPT_OPTICAL,      IDS_TR_OPT_SFP,
    IDS_TR_OPT_LTE,          IDS_TR_OPT_WLAN,
};

// The list of the later multi-service testers (83 names).
const WORD kOptionsMulti[] = {
    IDS_TR_OPT_BRI_TE,       IDS_TR_OPT_BRI_NT,       IDS_TR_OPT_U_INTERFACE, IDS_TR_OPT_PRI_TE,
    IDS_TR_OPT_PRI_NT,       IDS_TR_OPT_AB_TERMINAL,  IDS_TR_OPT_X31,         IDS_TR_OPT_BERT,
    IDS_TR_OPT_D_TRACE,      IDS_TR_OPT_SERVICE_TEST, IDS_TR_OPT_VOLTAGE,     IDS_TR_OPT_ADSL,
    IDS_TR_OPT_ADSL2P,       IDS_TR_OPT_ADSL_A,       IDS_TR_OPT_ADSL_B,      IDS_TR_OPT_ADSL_J,
    IDS_TR_OPT_ADSL_M,       IDS_TR_OPT_SHDSL2,       IDS_TR_OPT_SHDSL4,      IDS_TR_OPT_SHDSL_EOC,
    IDS_TR_OPT_VDSL2,        IDS_TR_OPT_VECTORING,    IDS_TR_OPT_VDSL35B,     IDS_TR_OPT_VDSL_BONDING,
    IDS_TR_OPT_GFAST,        IDS_TR_OPT_ATM,          IDS_TR_OPT_VPI_SCAN,    IDS_TR_OPT_PPPOA,
    IDS_TR_OPT_PPPOE,        IDS_TR_OPT_BRIDGE,       IDS_TR_OPT_ROUTER,      IDS_TR_OPT_DHCP,
    IDS_TR_OPT_ETHERNET,     IDS_TR_OPT_ETHERNET_1G,  IDS_TR_OPT_RFC2544,     IDS_TR_OPT_TRAFFIC,
    IDS_TR_OPT_LACP,         IDS_TR_OPT_PING,         IDS_TR_OPT_TRACE_ROUTE, IDS_TR_OPT_DOWNLOAD,
    IDS_TR_OPT_UPLOAD,       IDS_TR_OPT_IPERF,        IDS_TR_OPT_SPEED_TEST,  IDS_TR_OPT_TR069,
    IDS_TR_OPT_SIP,          IDS_TR_OPT_H323,         IDS_TR_OPT_PESQ,        IDS_TR_OPT_IPTV,
    IDS_TR_OPT_MULTICAST,    IDS_TR_OPT_VLAN,         IDS_TR_OPT_IPV6,        IDS_TR_OPT_WEB,
    IDS_TR_OPT_NETSCAN,      IDS_TR_OPT_PATH_MTU,     IDS_TR_OPT_PORT_CHECK,  IDS_TR_OPT_COPPER,
    IDS_TR_OPT_TDR,          IDS_TR_OPT_LINE_SCOPE,   IDS_TR_OPT_SPECTRUM,    IDS_TR_OPT_NOISE,
    IDS_TR_OPT_LOAD_COIL,    IDS_TR_OPT_INSULATION,   IDS_TR_OPT_CABLE,       IDS_TR_OPT_POE,
    IDS_TR_OPT_GPON,         IDS_TR_OPT_XGSPON,       IDS_TR_OPT_OPTICAL,     IDS_TR_OPT_SFP,
    IDS_TR_OPT_LTE,          IDS_TR_OPT_WLAN,         IDS_TR_OPT_REMOTE,      IDS_TR_OPT_PC_TRACE,
    IDS_TR_OPT_TRACE_MEMORY, IDS_TR_OPT_AUTO_TEST,    IDS_TR_OPT_REPORTS,     IDS_TR_OPT_SCRIPTS,
    IDS_TR_OPT_MEMORY,       IDS_TR_OPT_BATTERY,      IDS_TR_OPT_USB,         IDS_TR_OPT_HEADSET,
    IDS_TR_OPT_LOCAL_LOOP,   IDS_TR_OPT_DATA_CALL,    IDS_TR_OPT_SPEECH_CALL,
};

// The device code is the index into kDevices, so a code without a model needs its 0 entry: without
// the one at 13, every later model would move down by one.
static_assert(sizeof(kDevices) / sizeof(kDevices[0]) == 62);
// In the option lists the position of a name is its option number. A name put in or taken out in
// the middle renames all options after it, and these counts catch that only when the length
// changes too.
static_assert(sizeof(kOptionsFull) / sizeof(kOptionsFull[0]) == 112);
static_assert(sizeof(kOptionsXdsl) / sizeof(kOptionsXdsl[0]) == 78);
static_assert(sizeof(kOptionsMulti) / sizeof(kOptionsMulti[0]) == 83);

// Points to one of the constant tables and does not own it.
struct OptionList {
    const WORD* names;
    DWORD count;
};

// Taking the array by reference lets the compiler deduce N, so the count can't drift from the
// table.
template <size_t N> constexpr OptionList List(const WORD (&names)[N]) {
    return OptionList{names, static_cast<DWORD>(N)};
}

// The fields of one structure version, as data byte offsets.
struct Layout {
    // Only the third part of the firmware version moves between layouts; the first two are at
    // bytes 12 and 14 in all versions.
    DWORD fwPart3;
    // Read as 16 bits, unlike the access mode and access type, which are one byte each.
    DWORD country;
    DWORD date;
    DWORD accessMode;
    DWORD accessType;
    DWORD session;
};
// The values follow the member order of Layout, so reordering the members would silently shift the
// offsets. This layout serves versions 0 to 2; what versions 1 and 2 add lies behind byte 55.
constexpr Layout kLayoutOld = {18, 20, 24, 37, 38, 39};
// The third firmware part moves to byte 16, which holds the option selector in versions 0 and 1.
// The session text ends at byte 49, and the option words start at 50.
constexpr Layout kLayout3 = {16, 18, 20, 31, 32, 33};

// What the fields of one record need from each other.
struct TraceInfo {
    DWORD version = 0;
    // One byte at 33 up to version 2, 16 bits at 29 in version 3.
    DWORD device = 0;
    DWORD fw[3] = {};
    const Layout* layout = &kLayoutOld;
};

// The range test comes before the table access, and a 0 entry counts as no model: code 13 and all
// codes from 62 up give IDS_UNKNOWN.
UINT DeviceName(DWORD code) {
    return code < sizeof(kDevices) / sizeof(kDevices[0]) && kDevices[code] ? kDevices[code] : IDS_UNKNOWN;
}

// Names of the set bits, the first on the label line and each further one
// on a line of its own.
class OptionWriter {
public:
    // The context is held by reference, so the writer must not outlive it.
    OptionWriter(DecodeContext& c, OptionList list) : c_(c), list_(list) {}

    // Writes the name at one list position and leaves its line open, since only the next name or
    // Finish ends it. Names appear in the order of the calls, so callers pass rising indexes. An
    // index past the list is skipped without an error, because the option words can hold more bits
    // than the list has names.
    int Bit(DWORD index) {
        if (index >= list_.count) return DECODE_OK; // the list ends at its last name
        if (any_) {
            QXD_TRY(EndLine(c_, DCAT_TEXT));
            // No label precedes a further name, so its indent is computed from the columns in the
            // context.
            EmitString(c_, DCAT_TEXT, c_.labelColumn + c_.valueOffset - 2, 10, list_.names[index]);
        } else {
            Label();
            EmitString(c_, DCAT_TEXT, 1, 10, list_.names[index]);
            any_ = true;
        }
        return c_.Status();
    }
    // Must be called once after the last Bit, as it ends the line still open. If no name was
    // written, it prints the label with IDS_TR_NONE, so the option field never goes missing.
    int Finish() {
        if (!any_) {
            Label();
            EmitString(c_, DCAT_TEXT, 1, 10, IDS_TR_NONE);
        }
        return EndLine(c_, DCAT_TEXT);
    }

private:
    // Writes the label and the blanks of the value column but no line end; the caller adds the
    // first name or IDS_TR_NONE.
    void Label() {
        EmitString(c_, DCAT_TEXT, kTraceInfoIndent + 2, 8, IDS_TR_LBL_OPTION);
        WriteEntry(c_, DCAT_TEXT, 9, 6, "", 0);
    }
    DecodeContext& c_;
    OptionList list_;
    // Set by the first name written; tells whether the label is already out.
    bool any_ = false;
};

// Versions 0 and 1: one 32-bit word; bit 0 set means no options are shown.
int OptionsOfWord(DecodeContext& c) {
    // Bit n stands for name n - 1, as bit 0 is the flag. The word 0x0A has bits 1 and 3 set and so
    // shows names 0 and 2, in the full list IDS_TR_OPT_BRI_TE and IDS_TR_OPT_U_INTERFACE. Only the
    // first 31 names of a list can be reached.
    const DWORD word = DataU32(c, 8);
    OptionWriter out(c, DataU16(c, 16) == kXdslOptionSelector ? List(kOptionsXdsl) : List(kOptionsFull));
    // With bit 0 set no name is written, and Finish prints IDS_TR_NONE.
    if (!(word & 1))
        for (DWORD bit = 1; bit < 32; ++bit)
            if (word & (1u << bit)) QXD_TRY(out.Bit(bit - 1));
    return out.Finish();
}

// Versions 2 and 3: 16-bit words from `from`; bit 15 of the words in
// `flagWords` says whether the words after it follow (then it names no
// option); every other word names 16 options.
int OptionsOfWords(DecodeContext& c, const TraceInfo& info, DWORD from, DWORD words, DWORD flagMask) {
    // Here the device code picks the list, unlike versions 0 and 1 with their selector word; every
    // device other than these two gets the later list.
    const OptionList list = info.device == kDeviceIsdnTester   ? List(kOptionsFull)
                            : info.device == kDeviceXdslTester ? List(kOptionsXdsl)
                                                               : List(kOptionsMulti);
    OptionWriter out(c, list);
    // Counts names across all words. With the version 3 mask 0x11, word 0 covers names 0 to 14,
    // words 1 to 3 cover 15 to 62, word 4 covers 63 to 77, and word 5 starts at 78.
    DWORD name = 0;
    for (DWORD w = 0; w < words; ++w) {
        const DWORD word = DataU16(c, from + 2 * w);
        const bool flagWord = (flagMask >> w) & 1;
        // Bit 15 of a flag word is no option and must not use up a name, or all later names would
        // be off by one.
        const DWORD bits = flagWord ? 15 : 16;
        // name advances for clear bits too, because the position alone identifies the option.
        for (DWORD bit = 0; bit < bits; ++bit, ++name)
            if (word & (1u << bit)) QXD_TRY(out.Bit(name));
        // A clear flag ends the list even if later words hold set bits. In version 3 the flag in
        // word 0 admits words 1 to 4, and the one in word 4 admits words 5 to 11.
        if (flagWord && !(word & 0x8000)) break;
    }
    return out.Finish();
}

// Prints what c.text holds at the time of the call, so the text has to be formatted just before.
int Line(DecodeContext& c, UINT label) {
    return TextMeaningLine(c, label, kTraceInfoIndent);
}

// Before version 3 the third part follows the second without a dot: 2, 66 and 1 give "V2.661".
// Version 3 sets it off with a dot and adds two numbers from bytes 8 to 11, which hold the option
// word in versions 0 and 1.
int FirmwareVersion(DecodeContext& c, const TraceInfo& info) {
    if (info.version < 3)
        FormatText(c, "V%1u.%02u%1u", info.fw[0], info.fw[1], info.fw[2]);
    else
        FormatText(c, "V%1u.%02u.%u [%u-%u]", info.fw[0], info.fw[1], info.fw[2],
                   static_cast<unsigned>(DataU16(c, 8)), static_cast<unsigned>(DataU16(c, 10)));
    return Line(c, IDS_TR_LBL_FW_VERSION);
}

// Byte 57 is the count and the slots start at byte 58. A count of 2 with slots 5 and 9 gives
// "5,9", and a count of 0 gives a dash.
int TimeSlots(DecodeContext& c) {
    const DWORD count = DataU8(c, 57);
    if (count == 0) {
        FormatText(c, "-");
    } else {
        FormatText(c, "%u", static_cast<unsigned>(DataU8(c, 58)));
        // Stops at three slots whatever the count says, since the version 1 record ends with byte
        // 60.
        for (DWORD i = 1; i < count && i < 3; ++i) {
            // The longest piece is ",255", which fits with its NUL.
            char more[8];
            FormatInto(more, sizeof(more), ",%u", static_cast<unsigned>(DataU8(c, 58 + i)));
            // strncat writes a NUL after the characters it appends, so one place is taken off the
            // room left.
            std::strncat(c.text, more, sizeof(c.text) - std::strlen(c.text) - 1);
        }
    }
    return Line(c, IDS_TR_LBL_TIME_SLOTS);
}

// Validates the record and then prints its fields in a fixed order that is not the order of their
// offsets. Version, device and firmware are read before the title because the options and the
// access names depend on them.
int DecodeTraceInfo(DecodeContext& c) {
    TraceInfo info;
    info.version = DataU16(c, 0);
    // This must come before the length check, which uses the version as an index into a table of
    // four. A record too short to hold a version reads as version 0 and then fails on its length.
    if (info.version > 3) {
        EmitError(c, IDS_TR_BAD_TRACE_INFO_VERSION);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    if (c.rec.dataLen != kLengthByVersion[info.version]) {
        EmitError(c, IDS_TR_BAD_TRACE_INFO_LENGTH);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    const bool v3 = info.version == 3;
    info.layout = v3 ? &kLayout3 : &kLayoutOld;
    const Layout& at = *info.layout;
    info.device = v3 ? DataU16(c, 29) : DataU8(c, 33);
    info.fw[0] = DataU16(c, 12);
    info.fw[1] = DataU16(c, 14);
    info.fw[2] = DataU16(c, at.fwPart3);

    TesterTitle(c, IDS_TR_TITLE_TRACE_INFO);
    FormatText(c, "V%u", static_cast<unsigned>(info.version));
    QXD_TRY(Line(c, IDS_TR_LBL_STRUCT_VERSION));
    EmptyLine(c);

    const DWORD serial = DataU32(c, 2);
    // Serial numbers have at most five digits and are padded with zeros, so 42 prints as " 00042";
    // anything larger is shown as unknown.
    if (serial <= 99999)
        FormatText(c, " %05u", static_cast<unsigned>(serial));
    else
        CopyText(reinterpret_cast<const BYTE*>(LoadDecoderString(IDS_UNKNOWN)),
                 std::strlen(LoadDecoderString(IDS_UNKNOWN)), c.text, sizeof(c.text));
    QXD_TRY(Line(c, IDS_TR_LBL_SERIAL));
    EmptyLine(c);

    QXD_TRY(FirmwareVersion(c, info));
    CopyDataText(c, at.date, kDateLength);
    QXD_TRY(Line(c, IDS_TR_LBL_FW_DATE));
    QXD_TRY(StringMeaningLine(c, IDS_TR_LBL_HW_DEVICE, kTraceInfoIndent, DeviceName(info.device)));
    QXD_TRY(StringMeaningLine(c, IDS_TR_LBL_COUNTRY, kTraceInfoIndent,
                              LookupText(kCountries, DataU16(c, at.country))));

    const DWORD major = DataU8(c, 6), minor = DataU8(c, 7);
    // A major number above 10 or a minor number of 255 is not taken as a version and prints as a
    // dash.
    if (major < 11 && minor < 255)
        FormatText(c, "V%1u.%1u", static_cast<unsigned>(major), static_cast<unsigned>(minor));
    else
        FormatText(c, "-");
    QXD_TRY(Line(c, IDS_TR_LBL_LOADER));

    // Version 2 keeps its five words behind the old layout, from byte 61, with one flag word.
    // Version 3 has twelve words from byte 50, with flags in words 0 and 4.
    if (info.version <= 1)
        QXD_TRY(OptionsOfWord(c));
    else if (info.version == 2)
        QXD_TRY(OptionsOfWords(c, info, 61, 5, 0x01));
    else
        QXD_TRY(OptionsOfWords(c, info, 50, 12, 0x11));
    EmptyLine(c);

    // The old numbering holds only if all conditions are met: structure version below 3, device
    // code below 25 and firmware 2.00 to 2.65. Firmware 2.66 on the same device already uses the
    // new tables, and so does any first part other than 2. Both access lines must use the same
    // choice.
    const bool oldLists = !v3 && info.device < 25 && info.fw[0] == 2 && info.fw[1] < 66;
    QXD_TRY(
        StringMeaningLine(c, IDS_TR_LBL_ACCESS_TYPE, kTraceInfoIndent,
                          LookupText(oldLists ? kAccessTypesOld : kAccessTypes, DataU8(c, at.accessType))));
    QXD_TRY(
        StringMeaningLine(c, IDS_TR_LBL_ACCESS_MODE, kTraceInfoIndent,
                          LookupText(oldLists ? kAccessModesOld : kAccessModes, DataU8(c, at.accessMode))));
    CopyDataText(c, at.session, kTextFieldLength);
    QXD_TRY(Line(c, IDS_TR_LBL_SESSION));

    // Only version 1 prints time slots, and only when byte 56 is 0; version 2 is long enough to
    // hold these bytes, but they are not shown for it.
    if (info.version == 1 && DataU8(c, 56) == 0) QXD_TRY(TimeSlots(c));
    return c.Status();
}

} // namespace

// The decoder itself has internal linkage, so this pointer is the way to it from other files.
const RecordDecoder kDecodeTraceInfo = DecodeTraceInfo;

} // namespace qxdec

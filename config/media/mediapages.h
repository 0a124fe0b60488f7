// The VoIP, SIP and PESQ pages. Pages that are alike are row tables
// (CHcfgRowTablePage) that differ only in their tables; the others add
// their own rules to one.
#pragma once

#include "profilenames.h"
#include "rowtable.h"

#include <vector>

// Lists and the destination table the VoIP profile and settings pages share.
inline constexpr HcfgOption kHcfgVoipProtocols[] = {{u"SIP", 0}};
inline constexpr HcfgOption kHcfgVoipAnswers[] = {{u"Manual", 0}, {u"Automatic", 1}, {u"Echo test", 2}};
inline constexpr HcfgOption kHcfgJitterBufferTypes[] = {{u"Static", 0}, {u"Adaptive", 1}};
inline constexpr HcfgLimit kHcfgJitterBufferLimits[] = {
    {.match = HcfgLimitMatch::Label, .pszLabel = u"Jitter buffer min:", .nMin = 0, .nMax = 999},
    {.match = HcfgLimitMatch::Label, .pszLabel = u"Jitter buffer max:", .nMin = 0, .nMax = 999},
};
// The first destination table (0xb0): ten names of 50 bytes from offset 5.
inline constexpr WORD kHcfgVoipDestinationIds[] = {0xB0};
inline constexpr HcfgNameList kHcfgVoipDestinations{
    .ids = kHcfgVoipDestinationIds, .nFirstEntry = 5, .nEntrySize = 50, .nNameWidth = 50, .nEntries = 10};

// The destination names of the first (or last) destination table of the
// configuration (0xb0, 0x125, 0x153), or nWithout numbered texts. The list
// points at wId: keep the object where it was found.
struct MediaDestinations {
    WORD wId = 0;
    HcfgNameList list;
    void Find(const CHxcfgConfigWrap* pConfig, bool bLast, const char16_t* pszNumbered, int nWithout);
};

#define HCFG_MEDIA_TABLE_PAGE(cls)                                                                           \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

// SIP servers, names, numbers and options of a VoIP profile.
HCFG_MEDIA_TABLE_PAGE(CVoipSipRegistrar)
HCFG_MEDIA_TABLE_PAGE(CVoipSipRegistrar02)
HCFG_MEDIA_TABLE_PAGE(CVoipSipProxy)
HCFG_MEDIA_TABLE_PAGE(CVoipSipProxy02)
HCFG_MEDIA_TABLE_PAGE(CVoipSipProxy03)
HCFG_MEDIA_TABLE_PAGE(CVoipSipStunServer)
HCFG_MEDIA_TABLE_PAGE(CVoipSipDomain)
HCFG_MEDIA_TABLE_PAGE(CVoipSipDomain02)
HCFG_MEDIA_TABLE_PAGE(CVoipSipDomain03)
HCFG_MEDIA_TABLE_PAGE(CVoipSipRealm)
HCFG_MEDIA_TABLE_PAGE(CVoipSipUserAgent)
HCFG_MEDIA_TABLE_PAGE(CVoipCallerId)
HCFG_MEDIA_TABLE_PAGE(CVoipSipAuth)
HCFG_MEDIA_TABLE_PAGE(CVoipSipListenPort)
HCFG_MEDIA_TABLE_PAGE(CVoipSipRemotePort)
HCFG_MEDIA_TABLE_PAGE(CVoipSipExpiry)
HCFG_MEDIA_TABLE_PAGE(CVoipSipExpiry02)
HCFG_MEDIA_TABLE_PAGE(CVoipSipTos)
HCFG_MEDIA_TABLE_PAGE(CVoipSipQualify)
HCFG_MEDIA_TABLE_PAGE(CVoipRemoveAllBindings)
HCFG_MEDIA_TABLE_PAGE(CVoipSipClir)
HCFG_MEDIA_TABLE_PAGE(CVoipSipTlsUse)
HCFG_MEDIA_TABLE_PAGE(CVoipTcpFallback)
HCFG_MEDIA_TABLE_PAGE(CVoipRetryAfter)
HCFG_MEDIA_TABLE_PAGE(CVoipTransportProto)
HCFG_MEDIA_TABLE_PAGE(CVoipDnsResolution)
HCFG_MEDIA_TABLE_PAGE(CVoipSipDnsResolution02)
HCFG_MEDIA_TABLE_PAGE(CVoipSipViaHeader)
HCFG_MEDIA_TABLE_PAGE(CVoipSipCallType)
HCFG_MEDIA_TABLE_PAGE(CVoipSipClipNoScreening)
// SIP user data: the user name and the password (in clear under the mask,
// or scrambled).
HCFG_MEDIA_TABLE_PAGE(CVoipUserData)
HCFG_MEDIA_TABLE_PAGE(CVoipUserData02)
HCFG_MEDIA_TABLE_PAGE(CVoipUserData03)
HCFG_MEDIA_TABLE_PAGE(CVoipUserData04)

// Media settings of a VoIP profile.
HCFG_MEDIA_TABLE_PAGE(CVoipJitterBufferType)
HCFG_MEDIA_TABLE_PAGE(CVoipStatJitterBuffer)
HCFG_MEDIA_TABLE_PAGE(CVoipSilenceDetection)
HCFG_MEDIA_TABLE_PAGE(CVoipSilenceDetection02)
HCFG_MEDIA_TABLE_PAGE(CVoipDtmf)
HCFG_MEDIA_TABLE_PAGE(CVoipRtpPort)

// Main-table SIP settings and common VoIP settings.
HCFG_MEDIA_TABLE_PAGE(CAdslVoipSip)
HCFG_MEDIA_TABLE_PAGE(CAdslVoipSip02)
HCFG_MEDIA_TABLE_PAGE(CAdslVoipSip03)
HCFG_MEDIA_TABLE_PAGE(CAdslVoipCommon)
HCFG_MEDIA_TABLE_PAGE(CAdslVoipCommon02)
HCFG_MEDIA_TABLE_PAGE(CAdslVoipCommon03)

// Older PESQ blocks.
HCFG_MEDIA_TABLE_PAGE(CPesqMode)
HCFG_MEDIA_TABLE_PAGE(CPesqVoipNo)

// Identity and call pages of a VoIP profile; SIP trunking.
HCFG_MEDIA_TABLE_PAGE(CVoipProtocol)
HCFG_MEDIA_TABLE_PAGE(CVoipDestNo)
HCFG_MEDIA_TABLE_PAGE(CVoipAnswerCall)
HCFG_MEDIA_TABLE_PAGE(CVoipSipTrunkingUse)
HCFG_MEDIA_TABLE_PAGE(CVoipSipTrunkPrefIdHeader)

// VoIP test settings of an access profile.
HCFG_MEDIA_TABLE_PAGE(CVoIPWait)

#undef HCFG_MEDIA_TABLE_PAGE

// The test call's destination among the first destination table's names,
// or one of 100 numbered destinations.
class CVoipTestConfig : public CHcfgRowTablePage {
public:
    explicit CVoipTestConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;

private:
    MediaDestinations m_Destinations;
    HcfgRow m_TestRows[1];
};
// Input types, TOS and DSCP bytes, VLAN priorities; the edited DSCP row is
// kept to 63.
class CVoIPQoS : public CHcfgRowTablePage {
public:
    explicit CVoIPQoS(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
// The ringing check, its cell made anew at every fill.
class CVoipMultiCall01 : public CHcfgRowTablePage {
public:
    explicit CVoipMultiCall01(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
};

// Removes from the row's text every character but the digits (and "+").
void MediaKeepDigits(CGridCtrl& grid, int row, bool bPlus);

class CVoipProfileName : public CVLProfileName {
public:
    using CVLProfileName::CVLProfileName;
};
class CVoipProfileName2 : public CVLProfileName2 {
public:
    using CVLProfileName2::CVLProfileName2;
};

// The rated MOS in tenths, limited to 1.0 to 5.0.
class CVoipMos : public CHcfgRowTablePage {
public:
    explicit CVoipMos(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

// MOS, jitter and RTP loss thresholds: rows for the fields present, "*"
// for a star value; the edited row limited, saved and shown again.
class CVoIPThreshold : public CHcfgFillSavePage {
public:
    explicit CVoIPThreshold(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};

// SIP NT mode switches; the account rows named from the accounts block.
class CVoipNtModeCfg : public CHcfgFillSavePage {
public:
    explicit CVoipNtModeCfg(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};
// Five accounts in alternating colours: a too-short name or password
// becomes the filler's first character, a duplicate name gets "1".
class CVoipNtModeAccounts : public CHcfgRowTablePage {
public:
    explicit CVoipNtModeAccounts(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
};

// A provider list: "Manually" first, then a row per shown entry up to the
// first "Not used"; rows go back into the entries they were filled from.
class CVoipProviderListPage : public CHcfgFillSavePage {
public:
    CVoipProviderListPage(CWnd* pParent, int nEntries, HcfgOfferMarks& marks, bool bByPosition);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    int m_nEntries;
    HcfgOfferMarks& m_Marks;
    bool m_bByPosition;            // marks and rows by the entry's position (the first layout)
    std::vector<int> m_RowEntries; // the entry shown in each row, from row 1
};
class CVoipProviderList : public CVoipProviderListPage {
public:
    explicit CVoipProviderList(CWnd* pParent);
};
class CVoipProviderList02 : public CVoipProviderListPage {
public:
    explicit CVoipProviderList02(CWnd* pParent);
};
class CVoipProviderList03 : public CVoipProviderListPage {
public:
    explicit CVoipProviderList03(CWnd* pParent);
};
class CVoipProviderList04 : public CVoipProviderListPage {
public:
    explicit CVoipProviderList04(CWnd* pParent);
};
// The provider of a VoIP profile among the entries the image's first list
// offers; the later layouts (sub ids 0x30, 0x3e) add their switches.
class CVoipProviderCfg : public CHcfgFillSavePage {
public:
    explicit CVoipProviderCfg(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    bool Extended();
};
class CVoipProviderCfg02 : public CVoipProviderCfg {
public:
    using CVoipProviderCfg::CVoipProviderCfg;
};

// The number range: an end number below the start becomes the start.
class CVoipSipTrunkNumberRange : public CHcfgRowTablePage {
public:
    explicit CVoipSipTrunkNumberRange(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
// Digits and "+" only.
class CVoipSipTrunkPhoneNumber : public CHcfgRowTablePage {
public:
    explicit CVoipSipTrunkPhoneNumber(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
// Four extensions of digits only.
class CVoipSipTrunkPhoneExt : public CHcfgRowTablePage {
public:
    explicit CVoipSipTrunkPhoneExt(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
// The selected extension (among the texts of the last fill) and four extensions.
class CVoipSipTrunkPhoneExt02 : public CHcfgFillSavePage {
public:
    explicit CVoipSipTrunkPhoneExt02(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};

// A call number of digits only: the edited row keeps its digits.
class CPesqCallNumberPage : public CHcfgRowTablePage {
public:
    CPesqCallNumberPage(CWnd* pParent, std::span<const HcfgRow> rows);
    void OnEndEditCell(int nRow, int nCol) override;
};
class CPesqAnalogNo : public CPesqCallNumberPage {
public:
    explicit CPesqAnalogNo(CWnd* pParent);
};
class CPesqBriNo : public CPesqCallNumberPage {
public:
    explicit CPesqBriNo(CWnd* pParent);
};

// The PESQ configuration: rows by the mask byte, the call numbers and the
// destination chosen by name from the configuration's last lists.
class CPesq : public CHcfgRowTablePage {
public:
    explicit CPesq(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;

private:
    void FindDestinations();
    MediaDestinations m_Destinations;
    HcfgRow m_PesqRows[4];
};

// A destination table (0xb0 with its count byte, 0x125 and 0x153 with 10
// and 100 entries): one text row per entry that lies inside the block.
class CAdslVoipDestTable : public CHcfgFillSavePage {
public:
    explicit CAdslVoipDestTable(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    int Entries(int* pFirst);
};

// The ranked codec list of a VoIP profile: a row per entry whose state is
// not 2, the options the family's marks offer, "Not used" for state 0.
class CVoipCodecListPage : public CHcfgFillSavePage {
public:
    CVoipCodecListPage(CWnd* pParent, int nEntries, HcfgOfferMarks& marks);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    int m_nEntries;
    HcfgOfferMarks& m_Marks;
};
class CVoipCodec : public CVoipCodecListPage {
public:
    explicit CVoipCodec(CWnd* pParent);
};
class CVoipCodec2 : public CVoipCodecListPage {
public:
    explicit CVoipCodec2(CWnd* pParent);
};

// Type, minimum and maximum; with feature 110 the maximum alone.
class CVoipJitterBuffer : public CHcfgRowTablePage {
public:
    explicit CVoipJitterBuffer(CWnd* pParent);
    void FillGrid() override;
};

// Saving keeps minimum <= initial size <= maximum in the block.
class CVoipAdaptivJitterBuffer : public CHcfgRowTablePage {
public:
    explicit CVoipAdaptivJitterBuffer(CWnd* pParent);
    void SaveGrid() override;
};

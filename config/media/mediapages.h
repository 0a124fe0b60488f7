// The VoIP, SIP and PESQ pages. Pages that are alike are row tables
// (CHcfgRowTablePage) that differ only in their tables; the others add
// their own rules to one.
#pragma once

#include "rowtable.h"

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

#undef HCFG_MEDIA_TABLE_PAGE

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
    WORD m_DestinationId = 0;
    HcfgNameList m_Destinations;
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

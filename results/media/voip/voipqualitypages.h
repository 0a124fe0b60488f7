// The voice-quality pages of the VoIP call group: "MOS" (types 123, 375),
// "RTP" (80, 124, 376) and "RTCP" (125, 377), one grid each.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoipMosInfo : public CMediaGridPage {
public:
    explicit CVoipMosInfo(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

class CVoipRtpInfo : public CMediaGridPage {
public:
    explicit CVoipRtpInfo(CWnd* pParent);
};

class CVoipRtcpInfo : public CMediaGridPage {
public:
    explicit CVoipRtcpInfo(CWnd* pParent);
};

#pragma GCC visibility pop

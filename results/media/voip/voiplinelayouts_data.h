// Layouts of the VoIP line configuration records: the 24 record types (main
// fields, codec list, SIP block, profile name and rating) and the 16 layouts
// of their SIP settings block, as offset tables. Offsets are body offsets;
// -1 marks a field the layout does not have.
#pragma once

#include "afx.h"

#include <vector>

#pragma GCC visibility push(default)

// Which filler writes the general and telephone rows of a type.
enum class VoipLineFamily : BYTE { Fixed, Flagged, Profile };

struct VoipLineLayout {
    WORD type;
    VoipLineFamily family;
    bool fromByte4;   // body at record byte 4 in every container version
    short flagsAt;    // -1: no flags word, every row shown
    short provider;   // provider code byte
    BYTE providerMax; // highest provider code the type knows
    short protocol, userName, password, passwordWidth, callerId, answerCall, rtpPorts, silence;
    short jitterMin, jitterMax, jitterType; // the separate jitter fields (77 to 105)
    short jitter;                           // the 9-byte jitter buffer block (119 on)
    short codecsAt;
    BYTE codecCount;
    WORD sipLayout;
    short sipAt;
    short profileAt;
    short ratingAt;
    BYTE ratingSize; // 0 none, 1 or 4
    short tr069At;
};

// The SIP settings rows, each a kind of row or group of rows.
enum class VoipSipKind : BYTE {
    Registrar,
    OutboundProxy,
    ProxyPort,
    Dns,
    Stun,
    Domain,
    Realm,
    ListenPort,
    RemotePort,
    AuthName,
    UserAgent,
    TypeOfService,
    Qualify,
    Expiry,
    Dtmf,
    RemoveBindings,
    Trunking,
    TlsPair,
    Transport,
    NtMode,
    ViaHeader,
    OnlyFromRegistrar,
    ClipNoScreening,
};

struct VoipSipLayout {
    WORD id;
    BYTE flagWidth;     // 0 (every row shown), 2 or 4
    bool addressBlocks; // registrar and proxy as address blocks, else 50-byte texts
    short useRegistrar, registrar, useProxy, proxy, proxyPort, dns;
    short userAgent, userAgentWidth, domain, domainWidth, realm;
    short listenPort, remotePort, transport, useStun, stun, authName;
    short qualify, expiry, dtmf, pulse, removeBindings;
    short useTrunking, basicNumber, basicNumberWidth, extension, clir, pPreferred;
    short rangeMode, startNumber, endNumber, useTls, tcpFallback;
    short ntMode, ntAuth, ntUsed, ntAccounts;
    short via, onlyFromRegistrar, useClip, clipNumber;
    short typeOfService;
    std::vector<VoipSipKind> order;
};

// The layout of a record type (low 15 bits), null for another type.
const VoipLineLayout* FindVoipLineLayout(WORD type);
const VoipSipLayout* FindVoipSipLayout(WORD id);

#pragma GCC visibility pop

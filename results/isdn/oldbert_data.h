// Decoding of the older BERT pages: type 8 (ASCII texts written by the
// tester), type 22 (G.821 and G.826) and type 19 (G.821). They have no CSV.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_BERT_TYPE = 8,
    MP_BERT_G821_TYPE = 19,
    MP_BERT_G821_G826_TYPE = 22,
};
constexpr size_t kBertBodySize = 31;      // type 8
constexpr size_t kOldBertHeaderPart = 35; // the oldest headers' BERT part

struct Bert4Texts {
    int state = -1; // connection state; 0: the test ran
    CString duration, amountSent, bitErrors, bitErrorRate, threshold, result, channelPair;
};
Bert4Texts DecodeBert4(IsdnBytes body);
// The type-8 body (kBertBodySize bytes) of the oldest headers' BERT part.
void Bert4BodyFromHeaderPart(const BYTE* part, BYTE* body);
// The text of the connection-state message (empty for an unknown state).
CString Bert4StateText(int state);

struct BertG82xTexts {
    bool ran = false;
    CString duration, amountSent, bitErrors, bitErrorRate, threshold, result, channel;
    CString g821, g821Verdict, g826, g826Verdict;
};
BertG82xTexts DecodeBertG826(IsdnBytes body);
BertG82xTexts DecodeBertG821(IsdnBytes body);

#pragma GCC visibility pop

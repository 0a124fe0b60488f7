// The ISDN pages in the framework's test host: the shared result-page
// fixture, under the names the ISDN tests use.
#pragma once

#include "result_pages.h"

namespace isdntest {

using viewerhost::Body;
using viewerhost::Bytes;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::OldHeaderParts;
using viewerhost::OldProtocolFile;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;

class IsdnPages : public viewerhost::ResultPages {};

} // namespace isdntest

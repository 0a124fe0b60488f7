// The IP service pages in the framework's test host, in both container
// versions: a record opened alone, its page shown inside its group tab as a
// user selects it, its grids read before the CSV export.
#pragma once

#include "result_pages.h"

#include <string>
#include <vector>

namespace ipservicetest {

using viewerhost::Bytes;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// An IPv4 address as the records keep it (little-endian, first octet in
// the most significant byte); an IPv6 address as eight little-endian groups.
void PutIp(Bytes& b, size_t at, BYTE a, BYTE b1, BYTE c, BYTE d);
void PutIpv6(Bytes& b, size_t at, std::initializer_list<WORD> groups);
void PutText(Bytes& b, size_t at, const std::string& text);

// The value of the nth row of that label; "<none>" without one.
std::u16string ValueOf(const Rows& rows, const std::u16string& label, int nth = 0);
std::vector<std::u16string> Labels(const Rows& rows);

class IpServicePages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // Opens a protocol of the record, shows its page (inside the group tab
    // when group is given, else the tab titled title) and reads the grids of
    // the ids given; then exports, keeping the lines of the section titled
    // csvTitle (title when none is given).
    std::vector<Rows> Show(WORD type, const Bytes& body, const std::u16string& group,
                           std::initializer_list<int> grids, const std::u16string& title,
                           const std::u16string& csvTitle = {});

    std::u16string csv;
    Lines lines;
};

} // namespace ipservicetest

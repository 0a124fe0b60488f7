/*
 * Scratch dump in the form of a test: it builds one record from environment variables, prints its
 * decoded lines and row cells, asserts nothing, and skips when DUMP_TYPE is unset.
 */
#include "tester_records_support.h"
#include <cstdio>
#include <fstream>
#include <sstream>
using namespace dectest;
// scratch: DUMP_TYPE, DUMP_HEX (data), DUMP_PROTO
TEST(ZZDump, Dump) {
    const char* t = getenv("DUMP_TYPE");
    if (!t) GTEST_SKIP();
    Record r; r.type = (BYTE)strtoul(t, nullptr, 16);
    std::istringstream in(getenv("DUMP_HEX") ? getenv("DUMP_HEX") : "");
    // Octets are hex numbers split by white space: "48 05" gives two.
    std::string h; while (in >> h) r.data.push_back((BYTE)strtoul(h.c_str(), nullptr, 16));
    // DUMP_MASK is read as hex, DUMP_PROTO as decimal.
    DecodeOptions o; o.mask = getenv("DUMP_MASK") ? strtoul(getenv("DUMP_MASK"), nullptr, 16) : (DCAT_TEXT|DCAT_L2|DCAT_L3|DCAT_IE);
    o.protocol = getenv("DUMP_PROTO") ? atoi(getenv("DUMP_PROTO")) : 0;
    Output out = DecodeGuarded(r, o);
    printf("result %u\n", out.result);
    for (auto& l : out.Lines()) printf("|%s|\n", l.c_str());
    Row row = FillRowGuarded(r, o.protocol);
    for (auto& c : row.cells) printf("cell %u kind %u: [%s]\n", c.column, c.kind, c.text.c_str());
}

// Frames cut at every length: each export stays within the record, and the
// decode text says where the frame ended.
#include "decoder_harness.h"

#include <algorithm>

using namespace dectest;

namespace {

struct FullFrame {
    const char* name;
    Bytes octets;
    std::vector<size_t> complete; // octet counts at which the frame is well formed
};

// The complete counts fall on the ends of information elements. For SETUP the header, call
// reference and message type end at 8 octets, the single-octet A1 at 9, the bearer capability at
// 14, the channel at 17 and the called number at 23. Update them whenever octets change.
const FullFrame kFrames[] = {
    {"SETUP",
     {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80,
      0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33},
     {8, 9, 14, 17, 23}},
    {"RELEASE with two-octet reference and escape",
     {0x00, 0x81, 0x00, 0x02, 0x08, 0x02, 0x81, 0x23, 0x00, 0x64, 0x96, 0x01, 0x02, 0x01, 0x00},
     {10, 11, 15}},
    {"extended facility",
     {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x62, 0x0D, 0x82, 0x00, 0x02, 0xAA, 0xBB},
     {8, 14}},
    {"TEI management", {0xFC, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x01, 0x80, 0xFF}, {9}},
    {"FRMR", {0x02, 0x81, 0x87, 0x00, 0x04, 0x06, 0x09, 0x03}, {8}},
    {"RR", {0x00, 0x81, 0x01, 0x05}, {4}},
    {"SABME", {0x00, 0x81, 0x7F}, {3}},
};

// Either text counts: the first reports a frame that stops too early, the second an element whose
// length reaches past the end.
bool SaysTruncated(const Output& out) {
    return out.Contains("Unerwartetes Ende des Rahmens!") ||
           out.Contains("Fehler: Angegebene L\xE4nge des Informationselementes ist zu lang!");
}

} // namespace

TEST(Truncation, EveryLengthOfAFrame) {
    for (const FullFrame& f : kFrames) {
        for (size_t n = 0; n <= f.octets.size() + 1; ++n) {
            SCOPED_TRACE(std::string(f.name) + " data bytes " + std::to_string(n));
            // n data bytes: the line byte and n - 1 octets.
            Record rec;
            // With n = 0 the record stays without data, lacking even the line byte, so the loop
            // runs to one more than the number of octets.
            if (n > 0) {
                rec = Frame(Bytes(f.octets.begin(), f.octets.begin() + (n - 1)));
            }
            DecodeOptions o;
            o.mask = kAll();
            const Output out = Decode(rec, o);
            EXPECT_EQ(out.result, 0u);
            EXPECT_EQ(out.overflow, 0u);
            const size_t octets = n > 0 ? n - 1 : 0;
            if (octets == 0) {
                EXPECT_TRUE(out.HasLine("Keine Daten!")) << out.Text();
            } else {
                const bool complete =
                    std::find(f.complete.begin(), f.complete.end(), octets) != f.complete.end();
                // Checked in both directions: a cut inside an element must be reported, and a cut
                // between two elements must not.
                EXPECT_EQ(SaysTruncated(out), !complete) << out.Text();
            }

            const Row row = FillRow(rec);
            // The row fails only when there are no octets; a truncated frame still gives a row.
            EXPECT_EQ(row.result, octets == 0 ? 1u : 0u);
            if (octets == 0) {
                EXPECT_EQ(row.Text(kColDescription), "coding wrong");
            }

            const std::vector<BYTE> bytes = rec.Build();
            std::vector<BYTE> buffer(1 << 16);
            tDecodeSettings settings = {0, 0, nullptr};
            tDecodeParam p = {};
            p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
            p.settings = &settings;
            // Filter runs before an output buffer is set and must accept every length, even an
            // empty record.
            EXPECT_EQ(Lib().Filter(&p, nullptr), 1u);
            p.mask = kAll();
            p.size = static_cast<DWORD>(buffer.size());
            p.out = buffer.data();
            EXPECT_EQ(Lib().IsdnDchSegMsg(&p), 1u);
        }
    }
}

// Building BER components and the frames that carry them in a Facility
// element, and reading back the decoded component lines.
#pragma once

#include "decoder_harness.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace rosetest {

using dectest::Bytes;
using dectest::Output;
using dectest::Record;

// One component: identifier, definite length (short form below 128, else
// two length octets) and content.
inline Bytes Tlv(BYTE identifier, const Bytes& content) {
    Bytes b = {identifier};
    if (content.size() < 128) {
        b.push_back(static_cast<BYTE>(content.size()));
    } else {
        b.push_back(0x82);
        b.push_back(static_cast<BYTE>(content.size() >> 8));
        b.push_back(static_cast<BYTE>(content.size()));
    }
    b.insert(b.end(), content.begin(), content.end());
    return b;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const Bytes& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

inline Bytes Text(const char* s) {
    return Bytes(s, s + std::char_traits<char>::length(s));
}

// Service discriminator octets: 17 (supplementary services), and 18.
constexpr BYTE kRose = 0x91;
constexpr BYTE kOther = 0x92;

// The element's content: discriminator octet and components.
inline Bytes FacilityIe(const Bytes& components, BYTE discriminator = kRose, BYTE identifier = 0x1C) {
    Bytes ie = {identifier, static_cast<BYTE>(components.size() + 1), discriminator};
    ie.insert(ie.end(), components.begin(), components.end());
    return ie;
}

// A Display element; it follows the facility so that the tests see the
// element walk go on after it.
inline Bytes DisplayIe() {
    return {0x28, 0x02, 'O', 'K'};
}

// A FACILITY message in an I frame with the given elements.
inline Record FacilityMessage(const Bytes& elements) {
    Bytes octets = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x62};
    octets.insert(octets.end(), elements.begin(), elements.end());
    return dectest::Frame(octets);
}

inline Record FacilityFrame(const Bytes& components, BYTE discriminator = kRose) {
    return FacilityMessage(Join({FacilityIe(components, discriminator), DisplayIe()}));
}

constexpr DWORD kValueMask = DCAT_TEXT | DCAT_L3 | DCAT_IE;
constexpr DWORD kHeaderMask = kValueMask | DCAT_IE_HEX;
constexpr DWORD kOctetsMask = kValueMask | DCAT_L3_BITS;

inline Output DecodeWith(const Record& r, DWORD mask) {
    dectest::DecodeOptions o;
    o.mask = mask;
    return dectest::Decode(r, o);
}

// The lines between the service discriminator and the element separator.
inline std::vector<std::string> ComponentLines(const Output& out) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& l : out.Lines()) {
        if (l.find("Service discriminator:") != std::string::npos) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (l.find("------------------------------------") == 0) break;
        lines.push_back(l);
    }
    return lines;
}

inline std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The component lines without their leading and trailing blanks.
inline std::vector<std::string> Trimmed(const Output& out) {
    std::vector<std::string> lines;
    for (const std::string& l : ComponentLines(out))
        lines.push_back(Trim(l));
    return lines;
}

inline std::vector<std::string> Trimmed(const Record& r, DWORD mask = kValueMask) {
    return Trimmed(DecodeWith(r, mask));
}

// Whether `part` occurs as a run of consecutive lines in `lines`.
inline bool HasRun(const std::vector<std::string>& lines, const std::vector<std::string>& part) {
    if (part.empty() || part.size() > lines.size()) return part.empty();
    for (size_t i = 0; i + part.size() <= lines.size(); ++i) {
        bool all = true;
        for (size_t k = 0; k < part.size() && all; ++k)
            all = lines[i + k] == part[k];
        if (all) return true;
    }
    return false;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return HasRun(lines, {line});
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines)
        t += l + "\n";
    return t;
}

} // namespace rosetest

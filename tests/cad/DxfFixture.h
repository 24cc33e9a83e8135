/*
 * Collects DXF groups as pairs of code and text, then writes the same list as ASCII or as binary,
 * so a test can feed one drawing to the reader in both forms. The calls chain, and groups come out
 * in the order they were added. Nothing checks the structure: the caller opens and closes sections
 * and adds the end mark.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Small DXF files written group by group, as ASCII or as binary.
namespace cad_test {

struct Dxf {
    std::vector<std::pair<int, std::string>> groups;

    Dxf& G(int code, const std::string& value)
    {
        groups.emplace_back(code, value);
        return *this;
    }
    // Seventeen significant digits bring a double back exactly. Whole numbers print without a
    // point, so an integer argument also comes through here: G(70, 4) stores "4".
    Dxf& G(int code, double value)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return G(code, std::string(buf));
    }
    Dxf& Begin(const std::string& section) { return G(0, "SECTION").G(2, section); }
    Dxf& End() { return G(0, "ENDSEC"); }
    Dxf& Eof() { return G(0, "EOF"); }
    Dxf& Header(const std::string& version) { return Begin("HEADER").G(9, "$ACADVER").G(1, version).End(); }

    std::string Ascii() const
    {
        std::string out;
        for (const auto& [code, value] : groups)
            out += std::to_string(code) + "\n" + value + "\n";
        return out;
    }

    // Two-byte codes as from R13 on; numbers by their code ranges.
    std::string Binary() const
    {
        std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
        // With this zero the 21 bytes above make up the 22-byte mark at the head of a binary DXF.
        out.push_back('\0');
        auto le = [&out](uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(char((v >> (8 * i)) & 0xff));
        };
        for (const auto& [code, value] : groups) {
            le(uint64_t(code), 2);
            // Values in the three numeric groups must parse as numbers, since stod, stoi and stol
            // throw otherwise. Other codes are written as zero-terminated strings.
            const bool real =
                (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239);
            const bool i16 = (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289);
            const bool i32 = code >= 90 && code <= 99;
            if (real) {
                const double d = std::stod(value);
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                le(bits, 8);
            } else if (i16) {
                le(uint64_t(uint16_t(int16_t(std::stoi(value)))), 2);
            } else if (i32) {
                le(uint64_t(uint32_t(std::stol(value))), 4);
            } else {
                out += value;
                out.push_back('\0');
            }
        }
        return out;
    }
};

} // namespace cad_test

#pragma once

#include <cstdio>
#include <string>

namespace tarnex::test {

// What a checking program (qpdf, pdftotext, a script) printed, run through the shell so that a test
// can redirect and chain; "[failed]" follows when it failed. The test's own paths go in quoted.
inline std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        if (pclose(p) != 0)
            out += "\n[failed]";
    }
    return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

} // namespace tarnex::test

#pragma once

#include "config/ConfigData.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/pmac/PmacParser.h"

#include <string>
#include <vector>

// Runs a program through the translator as a caller does: every block handed out, the calls that
// ask to be made again made again, until the end or an error.
namespace tarnex::nc::test {

struct Translation {
    std::vector<std::string> lines;
    int status = 0;

    std::string Joined() const
    {
        std::string out;
        for (const auto& l : lines)
            out += l + "\n";
        return out;
    }
};

class TranslatorFixture {
public:
    TranslatorFixture() { parser.SetConfig(&config); }

    // `a` 0 starts with the preamble as the controller's own run does; `b` 0 hands out every line.
    Translation Run(const std::string& text, int a = 1, int b = 0, const std::string& path = "/nonexistent/main.cnc",
                    int limit = 100000)
    {
        Translation t;
        programs.SetMainText(CString(path), text);
        parser.ResetModal();
        t.status = parser.Begin(programs);
        if (t.status != kOk)
            return t;
        CPmacText out;
        for (int call = 0; call < limit; ++call) {
            t.status = parser.TranslateBlock(out, a, b);
            if (out.Length() > 0)
                t.lines.emplace_back(out.View());
            if (t.status != kOk && t.status != kWaiting)
                return t;
            a = 1;
        }
        return t;
    }

    CConfigData config;
    CNcProgramList programs;
    CPmacParser parser;
};

} // namespace tarnex::nc::test

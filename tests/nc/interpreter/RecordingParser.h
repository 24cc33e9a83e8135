#pragma once

#include "config/ConfigData.h"
#include "nc/interpreter/CncParser.h"
#include "nc/interpreter/NcStatus.h"

#include <string>
#include <vector>

namespace tarnex::test {

// The interpreter with every hook recorded: the moves it is asked to make and the codes it is
// asked to run, in order, as text the tests compare.
class RecordingParser : public CCncParser {
public:
    struct Move {
        bool arc = false;
        double x = 0, y = 0, cx = 0, cy = 0, radius = 0;
        bool clockwise = false;
    };

    RecordingParser() { SetConfig(&config); }

    int MoveLinear(double x, double y) override
    {
        moves.push_back({false, x, y, 0, 0, 0, false});
        events.push_back("L");
        return nc::kOk;
    }
    int MoveArc(double x, double y, double cx, double cy, double r, bool cw) override
    {
        moves.push_back({true, x, y, cx, cy, r, cw});
        events.push_back(cw ? "CW" : "CCW");
        return nc::kOk;
    }
    int DoMCode(int m) override
    {
        events.push_back("M" + std::to_string(m));
        if (m == 30 || m == 2)
            return CCncParser::DoMCode(m);
        return knownM ? nc::kOk : CCncParser::DoMCode(m);
    }
    int DoDwellOrExactStop(int g) override
    {
        events.push_back("G" + std::to_string(g));
        return nc::kOk;
    }
    int SetCutterCompensation(int g) override
    {
        compensation = g;
        return nc::kOk;
    }

    // Interprets `text` as a main program in `folder`; the status that ended the run.
    int Run(const std::string& text, const std::string& folder = "/nonexistent")
    {
        moves.clear();
        events.clear();
        programs.SetMainText(CString(folder + "/main.cnc"), text);
        ResetModal();
        int status = Begin(programs);
        while (status == nc::kOk || status == 0)
            status = Step();
        return status;
    }
    std::string Events() const
    {
        std::string out;
        for (const auto& e : events)
            out += (out.empty() ? "" : " ") + e;
        return out;
    }

    CConfigData config;
    CNcProgramList programs;
    std::vector<Move> moves;
    std::vector<std::string> events;
    int compensation = -1;
    // Every M code other than the program ends counts as done instead of 7039.
    bool knownM = false;
};

} // namespace tarnex::test

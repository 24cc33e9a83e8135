#pragma once

// The NC interpreter reading a written program back: its beam-on moves and where it pierced.
#include "tests/nc/interpreter/RecordingParser.h"

#include <string>
#include <utility>
#include <vector>

namespace nctest {

// The beam-on moves of a program and where it pierced.
class CutReader : public tarnex::test::RecordingParser {
public:
    struct Segment {
        double x1, y1, x2, y2;
    };
    int SelectProcess() override { return tarnex::nc::kOk; }
    int DoPierce(bool) override
    {
        beamOn_ = true;
        pierces.push_back({x_, y_});
        return tarnex::nc::kOk;
    }
    int DoMCode(int m) override
    {
        if (m == 35 || m == 135 || m == 37)
            beamOn_ = false;
        return RecordingParser::DoMCode(m);
    }
    int MoveLinear(double x, double y) override
    {
        if (beamOn_ && GetModalGroup1() != 0)
            cuts.push_back({x_, y_, x, y});
        x_ = x, y_ = y;
        return RecordingParser::MoveLinear(x, y);
    }
    int MoveArc(double x, double y, double cx, double cy, double r, bool cw) override
    {
        x_ = x, y_ = y;
        return RecordingParser::MoveArc(x, y, cx, cy, r, cw);
    }
    std::vector<Segment> cuts;
    std::vector<std::pair<double, double>> pierces;

private:
    bool beamOn_ = false;
    double x_ = 0, y_ = 0;
};

// Interprets `text` for `machineType` to its end: the status that ended it.
inline int ReadProgram(CutReader& reader, int machineType, const std::string& text)
{
    reader.config.SetDefaults();
    reader.config.MachineType = machineType;
    reader.knownM = true;
    return reader.Run(text);
}

} // namespace nctest

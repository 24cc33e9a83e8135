#pragma once

#include "nc/writer/NcWriterServices.h"

namespace tarnex::nc {

// The run time of a written program read back by the plot of the NC interpreter: one record per
// sheet the plot found, the process libraries the program selected, and the time of each part
// the program names in its comments.
class CNcPlotRunTimeReader final : public INcRunTimeReader {
public:
    int ReadProgram(const CString& path, std::vector<CNcSheetTimes>& sheets, std::vector<CString>& files) override;
    std::vector<CNcPartTime> PartTimes() const override { return parts_; }

private:
    std::vector<CNcPartTime> parts_;
};

// The one reader, for the writer's services records.
CNcPlotRunTimeReader& NcPlotRunTimeReader();

} // namespace tarnex::nc

#pragma once

#include "nc/writer/NcWriterServices.h"

namespace tarnex::nc {

// The run time of a written program read back by the plot of the NC interpreter: one record per
// sheet the plot found, and the process libraries the program selected.
class CNcPlotRunTimeReader final : public INcRunTimeReader {
public:
    int ReadProgram(const CString& path, std::vector<CNcSheetTimes>& sheets, std::vector<CString>& files) override;
};

// The one reader, for the writer's services records.
CNcPlotRunTimeReader& NcPlotRunTimeReader();

} // namespace tarnex::nc

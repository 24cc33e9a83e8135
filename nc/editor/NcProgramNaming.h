#pragma once

#include "platform/CString.h"

class CConfigData;
class CLaserReg;

namespace tarnex::nc {

// Where the save dialog of a nest's program starts: the name it offers, its file types and the
// folder it opens in.
class CNcProgramNaming {
public:
    // The nest's file name upper-cased with ".cnc", or ".nc" for machine type 15, whose control
    // reads only that; the folder of the part sorter's programs when its interface is on, else the
    // nest's folder when the configuration keeps all files together, else the NC folder.
    static CNcProgramNaming For(const CString& nestPath, const CConfigData& config, const CLaserReg& settings);

    CString DefaultName;
    CString Filter;
    CString InitialFolder;
};

} // namespace tarnex::nc

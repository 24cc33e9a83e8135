#pragma once

#include "nc/writer/NcWriterServices.h"
#include "platform/CString.h"

class CCncWriter;
class CConfigData;
class CLaserReg;
class CNest;

namespace tarnex {
class IInteraction;
}
namespace tarnex::ui {
class IDocumentHost;
}
namespace tarnex::nest {
class CLayoutChoice;
struct CNcProgramResult;
} // namespace tarnex::nest

namespace tarnex::nc {
class INcHoleAlignment;
class INcPartNumberCheck;
class INcReports;
} // namespace tarnex::nc

namespace tarnex::nestui::ui {

class CNestFrame;

// What the nest window's output commands use of the program: the report writer that follows
// each program Create NC stores, and the hole-alignment window (none: the configured holes are taken).
struct CNestOutputServices {
    tarnex::nc::INcReports* Reports = nullptr;
    tarnex::nc::INcHoleAlignment* HoleAlignment = nullptr;
    // The check of part-number counters before a program is written.
    tarnex::nc::INcPartNumberCheck* PartNumbers = nullptr;
};

// The program registers its services once at start; nest windows read them.
void SetNestOutputServices(const CNestOutputServices& services);
const CNestOutputServices& NestOutputServices();

// The NC writer's services as the windows' Create NC gives them, asking through `interaction`.
tarnex::nc::CNcWriterServices WindowedWriterServices(const CConfigData& config, CLaserReg& settings,
                                                     IInteraction& interaction);
// Before Create NC writes over a program open with unsaved edits it asks; false when the user
// keeps them.
bool MayReplaceOpenProgram(tarnex::ui::IDocumentHost& host, const CString& path);

// Create NC, View Report and Zip File of a nest window. Create NC asks where and how to write the
// program (the save dialog with the layouts and numbers), writes it for the configuration's
// machine, and opens the written programs when asked to.
class CNestOutput {
public:
    enum : int { kIdZipFile = 32891 };

    CNestOutput(CNestFrame& frame, CLaserReg& settings, const CConfigData& config);

    void CreateNc();
    void ViewReport();
    // The nest and its files in one zip archive, after asking where; Cancel stops.
    void Zip();
    // Writes the archive at `path` and says what was renamed or left out; false when it was not
    // written.
    bool ZipTo(const CString& path);

private:
    // The program of the chosen layouts at `path`: the nest sequenced, the program prepared with
    // every question asked, then written from what was prepared. kStatusSuccess with `result`, or
    // the status that stopped it, its message shown.
    static int WriteProgram(CNest& nest, CCncWriter& writer, const CString& path,
                            const tarnex::nest::CLayoutChoice& layouts, tarnex::nest::CNcProgramResult& result);

    CNestFrame& frame_;
    CLaserReg& settings_;
    const CConfigData& config_;
};

} // namespace tarnex::nestui::ui

#pragma once

#include "nc/writer/NcWriterServices.h"
#include "platform/CString.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CConfigData;
class CLaserReg;
class CNest;
class CNestLayout;
class CPart;
class CPartImage;
class CPartSummary;

namespace tarnex {
class IInteraction;
}
namespace tarnex::nest {
struct CNcProgramResult;
}

namespace tarnex::reports {

struct CReportModel;

// The report documents the windowed program has open. Linux viewers are not closed by their
// caption, so a report open elsewhere is simply replaced; the program's own documents go through
// this interface.
class IReportDocuments {
public:
    virtual ~IReportDocuments() = default;
    // Closes the program's document of this file; true when one was open.
    virtual bool CloseDocument(const CString& path) = 0;
    // Opens the file again as a document of the program.
    virtual void OpenDocument(const CString& path) = 0;
    // Opens the file with the program the desktop associates with it.
    virtual void OpenExternal(const CString& path) { (void)path; }
};

// The picture of a layout for the PDF report (`mode` 2 with the cut sequence, 1 without), or null.
class ILayoutPictures {
public:
    virtual ~ILayoutPictures() = default;
    virtual std::unique_ptr<CPartImage> LayoutPicture(const CNest& nest, const CNestLayout& layout, int size,
                                                      int mode) const = 0;
};

// The run time of one part in seconds, 0 when it was not calculated.
class IPartRunTimes {
public:
    virtual ~IPartRunTimes() = default;
    // Called with the program a report is written for, before any part's time is asked.
    virtual int ReadProgram(const CString& programPath)
    {
        (void)programPath;
        return 0;
    }
    virtual double RunTimePerPart(const CPart& part) const = 0;
    // Each sheet of the program read, in program order: rapid and contouring distance (inches) and
    // run time (seconds). Empty when the program was not read.
    struct CSheetTimes {
        double RapidDistance = 0, CutDistance = 0, RunTime = 0;
    };
    virtual std::vector<CSheetTimes> SheetTimes() const { return {}; }
    // The process libraries the program read selects, by file name, each once in the order met;
    // empty when the program was not read.
    virtual std::vector<CString> Libraries() const { return {}; }
};

struct CNestReportServices {
    const CConfigData* Config = nullptr;
    const CLaserReg* Settings = nullptr;
    IInteraction* Interaction = nullptr;
    IReportDocuments* Documents = nullptr;
    IPartRunTimes* RunTimes = nullptr;
    // None: the sheet pages have no layout picture.
    const ILayoutPictures* LayoutPictures = nullptr;
    // Inches and pounds, else millimetres and kilograms.
    bool Inches = true;
    // The local time; none: the system clock.
    std::function<std::tm()> Now;
};

// The program a report is written for: its file, and its sheets by their 1-based places in the
// layout list. The layouts' numbers give the order the program cuts them in.
struct CReportProgram {
    CString Path;
    std::vector<int> Sheets;
};
// The program of a stored nest: its valid layouts.
CReportProgram StoredProgram(const CNest& nest, const CString& programPath);
// The program a run of the writer wrote, as its result says: the layouts it wrote, whatever their
// own use flags.
CReportProgram WrittenProgram(const tarnex::nest::CNcProgramResult& result);

// Formats a time with English day and month names whatever the locale: %A %B %d %Y %m %H %I %M %S
// %p and %%.
std::string FormatReportTime(const std::tm& time, const char* format);
// The report file of an NC program: beside it (the program's extension replaced) or, with a
// fixed folder, in that folder under the program's file title.
CString ReportFileName(const CString& programPath, bool fixedFolder, const CString& folder, const CString& extension);
// A CSV field: quoted, with its quotes doubled, when it holds a comma or a double quote.
CString QuoteCsvField(const CString& text);

} // namespace tarnex::reports

// The production report written after a nest program, of the configured style: 1 plain text,
// 2 XML, 3 CSV, 4 PDF (0 none). Handed to the step that stores an NC
// program's result in the nest.
class CNestReport final : public tarnex::nc::INcReports {
public:
    explicit CNestReport(const tarnex::reports::CNestReportServices& services);

    // The reports of the program a run wrote, over the layouts it wrote.
    void WriteReports(CNest& nest, const tarnex::nest::CNcProgramResult& result) override;
    // The reports of the stored nest's program (`StoredProgram`).
    void WriteReports(CNest& nest, const CString& programPath);
    // The report of the configured style; `nestName` is shown in the text report.
    void WriteReports(CNest& nest, const tarnex::reports::CReportProgram& program, const CString& nestName);
    // The report of one style whatever is configured; true when a file was written.
    bool WriteStyle(CNest& nest, int style, const tarnex::reports::CReportProgram& program, const CString& nestName,
                    bool reopen);

    bool WriteText(CNest& nest, const tarnex::reports::CReportProgram& program, const CString& nestName, bool reopen);
    bool WriteCsv(CNest& nest, const tarnex::reports::CReportProgram& program, bool reopen);
    bool WriteXml(CNest& nest, const tarnex::reports::CReportProgram& program, bool reopen);
    bool WritePdf(CNest& nest, const tarnex::reports::CReportProgram& program, bool reopen);

    // The time between parts spread evenly over every nested part (seconds).
    double GetExtraTimePerPart(const CNest& nest, double total) const;

private:
    const CConfigData& Config() const;
    bool Gated() const;
    std::tm Now() const;
    // What every style shows, read from the nest and the run times.
    tarnex::reports::CReportModel Model(const CNest& nest, const tarnex::reports::CReportProgram& program) const;
    CString FileName(const CString& programPath, const CString& extension) const;
    bool Save(CNest& nest, const CString& path, const std::string& bytes, bool reopen);

    tarnex::reports::CNestReportServices services_;
};

// A report viewer is never closed by its caption on Linux: false.
bool CloseReportViewer(const CString& path);

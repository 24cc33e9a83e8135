#pragma once

#include "platform/CString.h"
#include "platform/StatusCodes.h"

#include <vector>

class CConfigData;
class CLaserReg;
class CNest;
class CNestLayout;
class CPart;
class CPartFeature;
class CPartInstance;

namespace tarnex {
class IInteraction;
}
namespace tarnex::nest {
struct CNcProgramResult;
}

// What the NC writer uses of the subsystems above it. Each is a small interface that the program
// fills at start-up; tests fill them with fakes. A null member gets the neutral answer.
namespace tarnex::nc {

// Local date and time of the program's date comment.
struct CNcDateTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0;
};

class INcClock {
public:
    virtual ~INcClock() = default;
    virtual CNcDateTime Now() const = 0;
};

// The system clock in local time.
class CSystemNcClock final : public INcClock {
public:
    CNcDateTime Now() const override;
};

// One member of a common-line group: the placed instance and the cuts it contributes to the shared
// edges, in sheet coordinates. The sequencing keeps the cuts alive while the program is written.
struct CNcCommonLineMember {
    const CPartInstance* Instance = nullptr;
    std::vector<const CPartFeature*> Pieces;
};
// Parts of a layout joined by common lines, their members in cutting order.
struct CNcCommonLineGroup {
    std::vector<CNcCommonLineMember> Members;
};

// The part sequencing services the writer needs: whether a placed part lies in a hole of another
// one, whether a rapid move crosses a cut path of the sheet, and the common-line groups.
class INcSequencing {
public:
    virtual ~INcSequencing() = default;
    // The interior path of `outer` (placed by `outerAt`) that holds `inner` (placed by
    // `innerAt`), or null when `inner` lies in none of its holes.
    virtual const CPartFeature* IsInsideOf(const CPart& outer, const CPartInstance& outerAt, const CPart& inner,
                                           const CPartInstance& innerAt) = 0;
    // 1 when the straight move from (x1, y1) to (x2, y2) on the layout crosses no path of its
    // placed parts.
    virtual int TestPathClearance(const CNest& nest, const CNestLayout& layout, double x1, double y1, double x2,
                                  double y2) = 0;
    // The common-line groups of a layout: kStatusSuccess, or the status and its text when some of their pieces
    // could not be built. A layout without groups leaves the list empty, and its parts are cut whole.
    virtual int CommonLineGroups(CNest& nest, CNestLayout& layout, std::vector<CNcCommonLineGroup>& groups,
                                 CString& message)
    {
        (void)nest, (void)layout, (void)groups, (void)message;
        return kStatusSuccess;
    }
};

// The re-read of a written program for its run time, sheet by sheet (the NC interpreter).
struct CNcSheetTimes {
    double RapidDistance = 0, CutDistance = 0, RunTime = 0;
};
// The time one copy of a part took, by the name the program gave the part.
struct CNcPartTime {
    CString Name;
    double RunTime = 0;
};
class INcRunTimeReader {
public:
    virtual ~INcRunTimeReader() = default;
    // The times of each sheet of the program in order, and the program files it read: kStatusSuccess or
    // the interpreter's status.
    virtual int ReadProgram(const CString& path, std::vector<CNcSheetTimes>& sheets, std::vector<CString>& files) = 0;
    // The parts the last read timed; a reader that times no parts has none.
    virtual std::vector<CNcPartTime> PartTimes() const { return {}; }
};

// The nest reports written after a nest program, by the caller that stores the program's result.
class INcReports {
public:
    virtual ~INcReports() = default;
    // Over the layouts the program wrote, as its result says.
    virtual void WriteReports(CNest& nest, const tarnex::nest::CNcProgramResult& result) = 0;
};

// The DXF drawings of the nest's parts.
class INcDxfExport {
public:
    virtual ~INcDxfExport() = default;
    virtual int WriteDrawing(const CString& path, const CPart& part) = 0;
};

// The hole-alignment window: shows a layout with its two probe holes (X centre, Y centre,
// diameter), which the user confirms or replaces by others of the layout. False when the user
// cancels.
class INcHoleAlignment {
public:
    virtual ~INcHoleAlignment() = default;
    virtual bool AlignHoles(const CNest& nest, const CNestLayout& layout, float (&hole1)[3], float (&hole2)[3]) = 0;
};

// The check of the nest's part-number counters before its program is written, which the user may
// change there; false stops the writing. Asked only when a loaded part carries a counter.
class INcPartNumberCheck {
public:
    virtual ~INcPartNumberCheck() = default;
    virtual bool VerifyPartNumbers(CNest& nest) = 0;
};

struct CNcWriterServices {
    const CConfigData* Config = nullptr;
    CLaserReg* Settings = nullptr;
    IInteraction* Interaction = nullptr;
    INcSequencing* Sequencing = nullptr;
    INcRunTimeReader* RunTimes = nullptr;
    INcDxfExport* Dxf = nullptr;
    const INcClock* Clock = nullptr;
    // None: the configured holes are taken as confirmed.
    INcHoleAlignment* HoleAlignment = nullptr;
    // None: a yes/no question, answered by its default where nobody asks.
    INcPartNumberCheck* PartNumbers = nullptr;
};

} // namespace tarnex::nc

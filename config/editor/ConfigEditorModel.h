#pragma once

#include "config/ConfigData.h"
#include "platform/CString.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tarnex {
class IInteraction;
}

// The configuration editor without its window: which pages a machine type shows and under which
// titles, how a type change swaps them, the order in which Apply stores them, and the working copy
// they edit. Nothing reaches the program's configuration before Apply or OK.
namespace tarnex::config {

// Every page of the editor, in the order the editor holds them.
enum class ConfigPage {
    Machine,
    Preferences,
    CommPost1,
    CommPost2,
    ProcParm,
    PostRV20,
    PostRV70,
    PostRV10,
    PostRV30,
    TimeStudy,
    FanucTimes,
    KVFiberOpts,
    RV70TimeStudy,
    ReportOpts,
    SimplePost1,
    SimplePost2,
};
inline constexpr int kConfigPageCount = 16;

// The page's dialog template and its own caption.
int PageDialogId(ConfigPage page);
CString PageCaption(ConfigPage page);
// The caption a page carries for a machine type: the RV-20 family page is retitled by type.
CString PageTitle(ConfigPage page, int machineType);

// The pages an editor opened on a machine type shows, in order.
std::vector<ConfigPage> PagesAtOpen(int machineType);

// What a machine type change does to the tabs: these pages go, then these are added after the
// three pages that always stay (machine, process, report). Nothing for equal types.
struct PageSwap {
    std::vector<ConfigPage> removed;
    std::vector<ConfigPage> added;
};
PageSwap MachineTypeSwap(int oldType, int newType);

// The pages Apply stores, in order, for the machine type the machine page has just stored.
std::vector<ConfigPage> ApplyOrder(int machineType);
// The pages a load refreshes, shown or not, in order.
std::vector<ConfigPage> LoadOrder();

// A page's members: copied from the working copy in display units and back in inches.
class IConfigPageModel {
public:
    virtual ~IConfigPageModel() = default;
    virtual void LoadFromConfig(const CConfigData& config) = 0;
    virtual void StoreToConfig(CConfigData& config) = 0;
    // The constants typical for a machine, on a time-study page; the configuration is untouched.
    virtual void SetDefaultsFor(int machineType, int tableSize, int fastPack)
    {
        (void)machineType, (void)tableSize, (void)fastPack;
    }
};

// The time-study page of a machine type's page set; false for types without one.
bool TimeStudyPageOf(int machineType, ConfigPage& page);

class CConfigEditorModel {
public:
    // `live` is the program's configuration; the editor works on a copy of it.
    CConfigEditorModel(CConfigData& live, IInteraction& interaction, bool inches);

    bool Inches() const { return inches_; }
    CConfigData& Work() { return work_; }
    const CConfigData& Work() const { return work_; }
    CConfigData& Live() { return live_; }
    IInteraction& Interaction() { return interaction_; }

    // The model that holds a page's members; the editor does not own it.
    void SetPageModel(ConfigPage page, IConfigPageModel* model);
    IConfigPageModel* PageModel(ConfigPage page) const;

    // The shown pages, in tab order.
    const std::vector<ConfigPage>& Pages() const { return pages_; }
    int ShownType() const { return shownType_; }
    // Swaps the type-dependent pages; the pages keep their members. The swap is handed back
    // (and to PagesSwapped) so that a window follows it.
    PageSwap ChangeMachineType(int oldType, int newType);
    std::function<void(const PageSwap&)> PagesSwapped;

    // Stores the pages into the working copy in the apply order. The machine type that decides
    // the order is the one the machine page stores first.
    void StorePages();
    // Stores the pages, then makes the working copy the program's configuration and saves its
    // file; a failed save leaves the program's configuration and its file as they were.
    bool ApplyAll();
    // Makes the working copy the program's configuration without saving (after a load or save
    // that already wrote or read the file).
    void Commit();
    // Every page reads the working copy again, and the tabs follow its machine type.
    void ReloadPages();
    std::function<void()> Applied;

    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true);
    std::function<void(bool)> ModifiedChanged;

    // Questions the pages ask of each other; each comes from the page that shows it, else from
    // the working copy.
    std::function<int()> MachineType;
    // The travel limits the machine page shows, in inches.
    struct Travel {
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    std::function<Travel()> TravelLimits;
    // Whether a sorter interface is on, as the preferences page holds it.
    std::function<bool()> SorterInterfaceOn;
    // The six program-structure options a sorter interface forces, as Common Posting Options - 1
    // holds them: one file per sheet, sheet subprograms, M50 at program start and end, at sheet
    // start and end.
    using SorterOptions = std::array<int, 6>;
    std::function<SorterOptions()> GetSorterOptions;
    std::function<void(const SorterOptions&)> SetSorterOptions;
    std::function<int()> TableSize;
    std::function<int()> FastPackMachine;
    std::function<int()> LookAheadControl;
    std::function<int()> MacroExecutor;
    std::function<bool()> ProbeAvailable;
    // Whether macros can position the head, from Common Posting Options - 1.
    std::function<bool()> MacroPositioningAvailable;
    // Without macro positioning the pages switch off what needs it (edge detection, probe
    // alignment and calibration).
    std::function<void()> MacroPositioningLost;
    // The process page's "Feedrate:" choice (0 to 2).
    std::function<int()> FeedrateMode;
    std::function<void(int)> SetFeedrateMode;
    std::function<void(int)> SetG89LineMode;
    // After a posting page changed a value the arc defaults depend on (look-ahead, fast pack).
    std::function<void()> ArcDefaultsChanged;

    // Fills the time-study page of the type's own page set with its defaults.
    void FillTimeStudyDefaults(int machineType, int tableSize);

private:
    void SetPages(std::vector<ConfigPage> pages);

    CConfigData& live_;
    CConfigData work_;
    IInteraction& interaction_;
    bool inches_;
    IConfigPageModel* models_[kConfigPageCount] = {};
    std::vector<ConfigPage> pages_;
    int shownType_ = 0;
    bool modified_ = false;
};

} // namespace tarnex::config

#pragma once

#include "app/AutomationInteraction.h"
#include "app/AutomationMethods.h"
#include "app/AutomationRoads.h"
#include "nest/NestServices.h"
#include "platform/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace tarnex::program {
class CProgramObjects;
}

namespace tarnex::app {

class CDailyLog;

// The automation object: the eight calls that other programs make over D-Bus and that the
// `tarnex` commands make in-process, on the program's configuration, with the daily log and an
// interaction that never waits. Integer calls answer their result codes; nothing is thrown out.
class CAutomation {
public:
    using Value = std::variant<CString, int32_t>;

    CAutomation(program::CProgramObjects& objects, CDailyLog& log, CAutomationRoads roads = {});
    ~CAutomation();
    CAutomation(const CAutomation&) = delete;
    CAutomation& operator=(const CAutomation&) = delete;

    CString ConfigList();
    int ChangeConfig(const CString& configName);
    int CreateNC(const CString& nestName, const CString& cncName);
    CString CurrentConfig();
    int CreateNest(const CString& nestName);
    CString Version();
    CString LastError();
    int CreatePart(const CString& drawingName, const CString& partName, const CString& material, int process,
                   int units);

    // A call by the table, with its arguments in the method's order and of its types (the bus
    // and the command line check them first). Text calls answer a text, integer calls a code.
    Value Call(const MethodSpec& method, const std::vector<Value>& arguments);

    CAutomationInteraction& Interaction() { return interaction_; }
    CDailyLog& Log() { return log_; }
    // True while a road runs; an integer call arriving then (from the road's event pumping)
    // answers 21.
    bool Busy() const { return busy_; }

    // What the tray icon hears: the configuration changed, the nesting animation starts or stops.
    std::function<void()> OnConfigChanged;
    std::function<void(bool running)> OnNestingAnimation;

    // The program's version text.
    static CString VersionText();

private:
    template <class F> int Guarded(F&& work);
    bool RefuseWhileBusy(const MethodSpec& method);
    int SaveBack(CNest& nest, const CString& nestName, int code);

    program::CProgramObjects& objects_;
    CDailyLog& log_;
    CAutomationRoads roads_;
    CAutomationInteraction interaction_;
    std::unique_ptr<nest::CLibraryProcessSlots> processSlots_;
    nest::CNestServices nestServices_;
    bool busy_ = false;
};

} // namespace tarnex::app

/*
 * Runs the automation calls on the program's shared objects and turns each outcome into a text or
 * a result code. Integer calls first ask RefuseWhileBusy; the three that run a road then hold
 * busy_ through CBusyScope, because a road's progress step can pump events and bring in a second
 * call. The work runs inside Guarded, which turns an exception into code 16. The nest calls load a
 * CNest on nestServices_, hand it to a road and pass the road's code to SaveBack, which writes the
 * file only after a 0. Call reaches the same methods by dispatch id.
 */
#include "app/Automation.h"

#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "config/DefaultPartProps.h"
#include "config/LaserReg.h"
#include "config/editor/ConfigSets.h"
#include "nest/Nest.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "partedit/sequencing/NestSequencingService.h"
#include "program/ProgramObjects.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#ifndef TARNEX_VERSION
#define TARNEX_VERSION "0"
#endif

namespace tarnex::app {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Marks the object busy for the length of a road.
class CBusyScope {
public:
    // The flag has no count: the destructor clears it whatever it was before, so a second scope on
    // the same flag would free it too early. Ask RefuseWhileBusy before making one.
    explicit CBusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~CBusyScope() { busy_ = false; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& busy_;
};

CString StatusText(int status) { return CString(std::string(StringTableText(status))); }

} // namespace

// nestServices_ and processSlots_ keep plain pointers into objects_ and into this object, so it
// cannot be copied, and objects and log must outlive it. A road left null gets the neutral one,
// which lets the calls use roads_ without a check.
CAutomation::CAutomation(program::CProgramObjects& objects, CDailyLog& log, CAutomationRoads roads)
    : objects_(objects), log_(log), roads_(roads), interaction_(log)
{
    if (!roads_.Part)
        roads_.Part = &NeutralPartImportRoad();
    if (!roads_.Nesting)
        roads_.Nesting = &NeutralNestingRoad();
    if (!roads_.Nc)
        roads_.Nc = &NeutralNcRoad();
    processSlots_ = std::make_unique<nest::CLibraryProcessSlots>(objects_.Config(), &interaction_);
    nestServices_.Config = &objects_.Config();
    nestServices_.Settings = &objects_.Settings();
    nestServices_.PartServices = &objects_.PartServices();
    nestServices_.Interaction = &interaction_;
    nestServices_.Processes = processSlots_.get();
    nestServices_.Sequencing = &sequencing::NestSequencingService();
}

CAutomation::~CAutomation() = default;

CString CAutomation::VersionText() { return CString(TARNEX_VERSION); }

// Passes work's int through; an exception is logged and becomes 16. What a caller needs after a
// failure must live outside the lambda, since its locals are gone by then.
template <class F> int CAutomation::Guarded(F&& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        log_.WriteLog(CString(u"Exception"), CString(std::string(e.what())).Left(255));
    } catch (...) {
        log_.WriteLog(CString(u"Exception"), CString(u"Generic exception"));
    }
    return 16;
}

// busy_ is a plain bool: it catches calls that re-enter on the same thread and is no lock between
// threads.
bool CAutomation::RefuseWhileBusy(const MethodSpec& method)
{
    if (!busy_)
        return false;
    log_.WriteLog(CString(u"Busy"), CString(std::string(method.name)) + CString(u" refused: another call is running"));
    return true;
}

CString CAutomation::ConfigList()
{
    CString list;
    for (const CString& name : config::ListConfigs(objects_.Config().ConfigFolder)) {
        if (!list.IsEmpty())
            list += u';';
        list += name;
    }
    return list;
}

// Refused while a road runs, because Load works on the very configuration object that the nest
// services point to. It sets no busy flag of its own.
int CAutomation::ChangeConfig(const CString& configName)
{
    if (RefuseWhileBusy(*FindMethod("ChangeConfig")))
        return kResultBusy;
    return Guarded([&] {
        const CFileResult loaded = objects_.Config().Load(configName);
        int result = 0;
        if (loaded.status == kStatusSuccess) {
            if (OnConfigChanged)
                OnConfigChanged();
        } else {
            interaction_.ShowMessage(StatusText(loaded.status), MessageKind::warning);
            result = 14;
        }
        log_.WriteLog(CString(u"ConfigChange"), CDailyLog::Argument(configName));
        return result;
    });
}

// A nonzero code passes through without a write. With code 0 the save decides: success gives 0,
// anything else gives the caller Save's own status.
int CAutomation::SaveBack(CNest& nest, const CString& nestName, int code)
{
    if (code != 0)
        return code;
    const int saved = nest.Save(nestName);
    if (saved == kStatusSuccess)
        return 0;
    // The client must not believe that the file holds the result: the old file stays.
    interaction_.ShowMessage(StatusText(saved) + CString(u": ") + nestName, MessageKind::error);
    return saved;
}

int CAutomation::CreateNC(const CString& nestName, const CString& cncName)
{
    if (RefuseWhileBusy(*FindMethod("CreateNC")))
        return kResultBusy;
    CBusyScope busy(busy_);
    log_.ClearLastError();
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the lambda so that the log line can name the material even when the call
    // ends with 15 or 16; after a failed load it is empty.
    CString material;
    const int result = Guarded([&] {
        CNest nest(nestServices_);
        if (!nest.Load(nestName))
            return 1;
        material = nest.Material;
        if (!nest.NestValid)
            return 15;
        nest.SilentRun = 1;
        return SaveBack(nest, nestName, roads_.Nc->CreateNCProgram(nest, cncName, interaction_));
    });
    log_.WriteLog(CString(u"CreateNC"), CString::Formatted(u"%s, %s, %s, %i %f", material, CDailyLog::Argument(cncName),
                                                           CDailyLog::Argument(nestName), result, SecondsSince(start)));
    return result;
}

CString CAutomation::CurrentConfig()
{
    CString name = objects_.Config().Name;
    return name.MakeUpper();
}

int CAutomation::CreateNest(const CString& nestName)
{
    if (RefuseWhileBusy(*FindMethod("CreateNest")))
        return kResultBusy;
    CBusyScope busy(busy_);
    log_.ClearLastError();
    const auto start = std::chrono::steady_clock::now();
    CString material, leftOut;
    // The animation stops however the call ends.
    struct Animation {
        std::function<void(bool)>& hook;
        explicit Animation(std::function<void(bool)>& h) : hook(h)
        {
            if (hook)
                hook(true);
        }
        // animation is declared after busy and so destroyed before it: the stop is reported while
        // Busy() is still true.
        ~Animation()
        {
            if (hook)
                hook(false);
        }
    } animation(OnNestingAnimation);
    const int result = Guarded([&] {
        CNest nest(nestServices_);
        if (!nest.Load(nestName, true))
            return 1;
        material = nest.Material;
        nest.SilentRun = 1;
        nest.UnlimitedSheets = 0;
        const int saved = SaveBack(nest, nestName, roads_.Nesting->RunNesting(nest, interaction_));
        // The layouts are kept, but the client learns which parts they lack and why.
        if (saved == 0)
            leftOut = nest.LeftOutLine();
        return saved;
    });
    // The call still answers 0 here, so the left-out parts show only in the log and through
    // LastError.
    if (!leftOut.IsEmpty()) {
        log_.WriteLog(CString(u"NotNested"), leftOut);
        log_.SetLastError(leftOut);
    }
    log_.WriteLog(CString(u"Nest"), CString::Formatted(u"%s, %s, %i %f", material, CDailyLog::Argument(nestName),
                                                       result, SecondsSince(start)));
    return result;
}

CString CAutomation::Version() { return VersionText(); }

CString CAutomation::LastError() { return log_.LastError(); }

int CAutomation::CreatePart(const CString& drawingName, const CString& partName, const CString& material, int process,
                            int units)
{
    if (RefuseWhileBusy(*FindMethod("CreatePart")))
        return kResultBusy;
    CBusyScope busy(busy_);
    log_.WriteLog(CString(u"CreatePart"), CDailyLog::Argument(partName));
    // Tested before the drawing is touched: units of 2 answer 22 with nothing read, yet the call
    // is already in the log.
    if (units != 0 && units != 1)
        return kResultBadUnits;
    return Guarded([&] {
        // Case does not matter but the spelling does: plate.IGS goes to the IGES reader,
        // plate.iges to the DXF and DWG reader.
        const DrawingReader reader =
            ExtensionPart(drawingName).EqualsNoCase(CString(u".igs")) ? DrawingReader::iges : DrawingReader::dxfDwg;
        // Reading comes first because ConvertToPart works on the drawing the road kept. A bad
        // drawing together with an unknown material therefore answers 18, not 20.
        if (!roads_.Part->ReadDrawing(drawingName, reader, interaction_))
            return 18;
        CDefaultPartProps props(objects_.Settings());
        if (!objects_.Config().CopyProcessProps(props, material, process))
            return 20;
        PartConversionSettings settings;
        settings.PartProps = &props;
        settings.Units = units;
        return roads_.Part->ConvertToPart(drawingName, partName, settings, interaction_) == kStatusSuccess ? 0 : 19;
    });
}

// The case numbers are the dispatchId values of the method table, so a new entry there needs a
// case here. Nothing is caught at this level: a missing argument throws from at(), one of the
// wrong type from std::get.
CAutomation::Value CAutomation::Call(const MethodSpec& method, const std::vector<Value>& arguments)
{
    auto text = [&](size_t i) { return std::get<CString>(arguments.at(i)); };
    auto number = [&](size_t i) { return std::get<int32_t>(arguments.at(i)); };
    switch (method.dispatchId) {
    case 1:
        return ConfigList();
    case 2:
        return ChangeConfig(text(0));
    case 3:
        return CreateNC(text(0), text(1));
    case 4:
        return CurrentConfig();
    case 5:
        return CreateNest(text(0));
    case 6:
        return Version();
    case 7:
        return LastError();
    case 8:
        return CreatePart(text(0), text(1), text(2), number(3), number(4));
    default:
        throw std::invalid_argument("no automation method of that dispatch id");
    }
}

} // namespace tarnex::app

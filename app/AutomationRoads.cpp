/*
 * Supplies the roads that CAutomation runs and the services they depend on. The neutral roads only
 * report that nothing can be done and return a failure; the real ones read and convert drawings
 * and write NC programs. CProgramRoads owns the part and NC roads and hands out plain pointers to
 * them, with the nesting road coming from NestingRunRoad. CProgramServices puts its lead files and
 * process library into the shared part services while it lives and takes them out again when it
 * ends.
 */
#include "app/AutomationRoads.h"

#include "app/NestingRoad.h"
#include "cad/CadFile.h"
#include "cad/CadConvertSettings.h"
#include "cad/DxfConvert.h"
#include "program/ProgramCadServices.h"
#include "program/SequencerOrdering.h"
#include "config/ConfigData.h"
#include "config/DefaultPartProps.h"
#include "config/LaserReg.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcPlotRunTimes.h"
#include "nc/writer/NcSequencingService.h"
#include "nc/writer/NcStoreResult.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "part/PartServices.h"
#include "partedit/leads/LeadIn.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "process/library/CutProcess.h"
#include "program/ProgramObjects.h"

#include <memory>

namespace tarnex::app {

namespace {

// Each neutral road tells the log why nothing was done and answers its road's failure.
class CNeutralPartImport final : public IPartImportRoad {
public:
    // The false makes CreatePart answer 18 before it gets to the conversion.
    bool ReadDrawing(const CString& drawingName, DrawingReader, IInteraction& interaction) override
    {
        interaction.ShowMessage(CString(u"This program reads no drawings yet: ") + drawingName, MessageKind::error);
        return false;
    }
    int ConvertToPart(const CString&, const CString&, const PartConversionSettings&, IInteraction&) override
    {
        return 0; // never reached: no drawing was read
    }
};

class CNeutralNesting final : public INestingRoad {
public:
    int RunNesting(CNest&, IInteraction& interaction) override
    {
        interaction.ShowMessage(CString(u"This program has no nesting run yet."), MessageKind::error);
        // Being nonzero, it also keeps SaveBack from writing the nest file.
        return 9; // no layout was produced
    }
};

class CNeutralNc final : public INcRoad {
public:
    int CreateNCProgram(CNest&, const CString&, IInteraction& interaction) override
    {
        interaction.ShowMessage(CString(u"This program has no NC writer yet."), MessageKind::error);
        return 11; // the program could not be written
    }
};

} // namespace

// The neutral roads are function-local statics: made on first use and alive until the program
// exits, so a pointer to one can be kept freely.
IPartImportRoad& NeutralPartImportRoad()
{
    static CNeutralPartImport road;
    return road;
}

INestingRoad& NeutralNestingRoad()
{
    static CNeutralNesting road;
    return road;
}

INcRoad& NeutralNcRoad()
{
    static CNeutralNc road;
    return road;
}

namespace {

// CreatePart: the CAD readers and the conversion, as the import command runs them, with the
// feature order of the sequencer.
class CCadPartImport final : public IPartImportRoad {
public:
    explicit CCadPartImport(program::CProgramObjects& objects) : objects_(objects) {}

    // Fills drawing_ for the ConvertToPart call that follows. A new read replaces an earlier
    // drawing, and a failed one leaves drawing_ null, so a half-read file cannot be converted.
    bool ReadDrawing(const CString& drawingName, DrawingReader reader, IInteraction& interaction) override
    {
        drawing_ = std::make_unique<CCadFile>();
        const CadReadOptions options = CadReadOptions::From(objects_.Config(), objects_.Settings());
        const CadReadResult read = reader == DrawingReader::iges ? drawing_->ReadIges(drawingName)
                                                                 : drawing_->ReadDxfDwg(drawingName, options);
        if (read)
            return true;
        interaction.ShowMessage(drawingName + CString(u": ") + read.detail, MessageKind::error);
        drawing_.reset();
        return false;
    }

    // Uses up the drawing: it is released after the conversion whatever the status, so a second
    // call without a new ReadDrawing gets NoEntities.
    int ConvertToPart(const CString& drawingName, const CString& partName, const PartConversionSettings& settings,
                      IInteraction& interaction) override
    {
        if (!drawing_)
            return CadStatus::NoEntities;
        // Must be set before the next statement, which takes the drawing's Inch to build the
        // settings.
        drawing_->Inch = settings.Units;
        // Starts from the program's stored settings; the assignments below then replace those that
        // the caller decides. The stored Props stay when the caller gives no PartProps.
        CadConvertSettings s = CadConvertSettings::FromSettings(objects_.Settings(), objects_.Config(), drawing_->Inch,
                                                                !drawing_->Texts.IsEmpty());
        if (settings.PartProps)
            s.Props = *settings.PartProps;
        s.ConvertTo = settings.ToSheet ? kConvertToSheet : kConvertToPart;
        s.Units = settings.Units;
        s.FeatAvoid = settings.FeatureAvoidance ? 1 : 0;
        s.Join = settings.JoinBrokenLinearSegments ? 1 : 0;
        s.Cleanup = settings.CleanUpShortElements ? 1 : 0;
        s.EndpointTol = float(settings.EndpointTolerance);
        s.OpenPaths = settings.AllowOpenPaths ? 1 : 0;
        s.ConvertText = settings.ConvertText ? 1 : 0;
        // The context holds only the address of this local, so both must stay in scope until the
        // conversion returns.
        CSequencerFeatureOrdering ordering(&objects_.Config(), objects_.PartServices(), &interaction);
        CadConvertContext context;
        context.Interaction = &interaction;
        context.Services = &objects_.PartServices();
        context.Config = &objects_.Config();
        context.Ordering = &ordering;
        context.SaveSheet = program::SaveConvertedSheet;
        const int status = drawing_->ConvertToPart(drawingName, partName, s, context);
        drawing_.reset();
        return status;
    }

private:
    program::CProgramObjects& objects_;
    std::unique_ptr<CCadFile> drawing_;
};

// CreateNC: the nest's program by the writer this road keeps, with the sequencing services.
class CWriterNc final : public INcRoad {
public:
    // The writer is kept between calls and made anew only when another interaction arrives, since
    // it was built with the old one's address. Config and Settings are not compared: they stay
    // those of the nest that caused the writer to be built, so nests passed to one road need to
    // share them.
    int CreateNCProgram(CNest& nest, const CString& cncName, IInteraction& interaction) override
    {
        if (!writer_ || interaction_ != &interaction) {
            const nest::CNestServices& services = nest.Services();
            nc::CNcWriterServices writerServices;
            writerServices.Config = services.Config;
            writerServices.Settings = services.Settings;
            writerServices.Interaction = &interaction;
            writerServices.Sequencing = &nc::NcSequencingService();
            writerServices.RunTimes = &nc::NcPlotRunTimeReader();
            writer_ = std::make_unique<CCncWriter>(writerServices);
            interaction_ = &interaction;
        }
        nest::CNcProgramResult result;
        const int status = nest.CreateNCProgram(*writer_, cncName, result);
        if (status != kStatusSuccess)
            return 11;
        // Runs of the automation interface write no report.
        nc::StoreNcProgramResult(nest, result, nullptr);
        // By now the result is stored in the nest in memory only; the caller saves the file.
        return 0;
    }

private:
    std::unique_ptr<CCncWriter> writer_;
    const IInteraction* interaction_ = nullptr;
};

} // namespace

// processes_ is built from quiet_.get(), so quiet_ must be declared before it in the class. One
// library serves as both ProcessLibrary and Tabs.
CProgramServices::CProgramServices(program::CProgramObjects& objects)
    : objects_(objects), quiet_(std::make_unique<CHeadlessInteraction>()),
      leadFiles_(std::make_unique<CLeadFolderFiles>(objects.Settings())),
      processes_(std::make_unique<CCutProcessLibrary>(objects.Config(), quiet_.get()))
{
    part::CPartServices& services = objects_.PartServices();
    services.LeadFiles = leadFiles_.get();
    services.ProcessLibrary = processes_.get();
    services.Tabs = processes_.get();
    nc::RegisterGlobalMotionPlanner(services, objects_.Config());
}

// The part services belong to objects_, which lives on, so the pointers are cleared here, before
// the members they point to are destroyed.
CProgramServices::~CProgramServices()
{
    part::CPartServices& services = objects_.PartServices();
    services.LeadFiles = nullptr;
    services.ProcessLibrary = nullptr;
    services.Tabs = nullptr;
    // The interpreter keeps no configuration that may go before it.
    nc::GlobalInterpreter().SetConfig(nullptr);
}

CProgramRoads::CProgramRoads(program::CProgramObjects& objects)
    : part_(std::make_unique<CCadPartImport>(objects)), nc_(std::make_unique<CWriterNc>())
{}

CProgramRoads::~CProgramRoads() = default;

// The pointers are borrowed: this object must outlive the CAutomation that receives them.
CAutomationRoads CProgramRoads::Roads() const
{
    CAutomationRoads roads;
    roads.Part = part_.get();
    roads.Nc = nc_.get();
    roads.Nesting = &NestingRunRoad();
    return roads;
}

} // namespace tarnex::app

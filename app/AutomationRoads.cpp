#include "app/AutomationRoads.h"

#include "platform/Interaction.h"

namespace tarnex::app {

namespace {

// Each neutral road tells the log why nothing was done and answers its road's failure.
class CNeutralPartImport final : public IPartImportRoad {
public:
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

CAutomationRoads ProgramRoads() { return {}; }

} // namespace tarnex::app

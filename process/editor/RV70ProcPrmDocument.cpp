/*
 * Loads and saves one material library record as XML and reports failures through the interaction
 * object. Load works on a copy and commits it only after both the read and the configuration check
 * succeed. Save gives the BeforeSave hook a chance to stop it before the file is touched.
 */
#include "process/editor/RV70ProcPrmDocument.h"

#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/library/LibraryStatus.h"

namespace tarnex::process {

CRV70ProcPrmDocument::CRV70ProcPrmDocument(const CConfigData& config, IInteraction& interaction)
    : CDocumentBase(kRV70TemplateId), interaction_(interaction), record_(config)
{}

int CRV70ProcPrmDocument::Load(const CString& path)
{
    CProcPrmData read = record_;
    CString error;
    if (!read.LoadXmlFile(path, error)) {
        interaction_.ShowMessage(error, MessageKind::warning); // it names the file
        return kLibLoadError;
    }
    bool changed = false;
    if (!read.CheckAgainstConfiguration(path, changed, &interaction_))
        return kStatusDeclined;
    record_ = read;
    Loaded(path);
    changedOnOpen_ = changed;
    if (changed)
        SetModified(true);
    return kStatusSuccess;
}

int CRV70ProcPrmDocument::Save(const CString& path)
{
    if (BeforeSave && !BeforeSave())
        return kStatusDeclined;
    if (!record_.WriteXml(path)) {
        interaction_.ShowMessage(CString(StringTableText(kLibWriteError)) + path, MessageKind::warning);
        return kLibWriteError;
    }
    // Cleared only once the file is written, so that after a failed save the change made on
    // opening is still reported.
    changedOnOpen_ = false;
    Saved(path);
    return kStatusSuccess;
}

} // namespace tarnex::process

/*
 * Asks for the path and options of a single part's NC program. The settings' single-part flags are
 * copied into the save dialog's model, the dialog runs, and only when it is accepted are they
 * copied back and the path returned. The etch and slug dialogs open from callbacks while it runs.
 */
#include "app/ui/SinglePartSave.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/NcProgramNaming.h"
#include "nc/ui/CncSaveSingle.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "partedit/dialogs/ui/SlugParams.h"
#include "platform/Path.h"

#include <vector>

namespace tarnex::app {
namespace {

std::vector<CString> ProcessNames(const CConfigData& config)
{
    return std::vector<CString>(std::begin(config.ProcessNames), std::end(config.ProcessNames));
}

} // namespace

CString ChooseSinglePartProgram(QWidget* parent, CLaserReg& settings, const CConfigData& config,
                                IInteraction& interaction, bool metric, const CString& proposed)
{
    const nc::CNcProgramNaming naming = nc::CNcProgramNaming::For(proposed, config, settings);
    nc::ui::CCncSaveSingle dialog(settings, config, interaction, metric, false, FileNamePart(proposed), naming.Filter,
                                  parent);
    dialog.SetInitialFolder(FolderPart(proposed));
    nc::CCncSaveSingleModel& model = dialog.Model();
    model.PlasticCoated = settings.SinglePvcParms.Status != 0;
    model.SlugCutUp = settings.SingleSlugParms.Status != 0;
    model.CompleteFirst = settings.SinglePierceFirst != 0;
    model.RaiseHead = settings.SingleRaiseHead != 0;
    model.IgnoreTabs = settings.SingleIgnoreTabs != 0;
    model.AlignHoles = settings.SingleVisionSystem != 0;
    dialog.ShowOptions();
    // Both settings dialogs change the settings' single-part records on their OK only.
    dialog.EditPvcSettings = [&] {
        // A reference, so the writes below land in the settings at once, and nothing here takes
        // them back if the save dialog is cancelled later. Status is not touched: it follows
        // model.PlasticCoated after the save is accepted.
        CPVCEtchData& pvc = settings.SinglePvcParms;
        const partedit::CPvcEtchValues values{pvc.EtchHole, pvc.HoleDiameter, pvc.Process, pvc.RaiseHead};
        ui::CPVCEtchParms etch(values, ProcessNames(config), !metric, &dialog);
        etch.SetInteraction(&interaction);
        if (etch.DoModal() != ui::kIdOk)
            return;
        const partedit::CPvcEtchValues result = etch.Result();
        pvc.EtchHole = result.Mode, pvc.HoleDiameter = result.Diameter, pvc.Process = result.Process;
        pvc.RaiseHead = result.RaiseHead;
    };
    // Like the etch callback, this captures locals by reference; that holds because the dialog
    // keeping the callback is itself local to this function.
    dialog.EditSlugSettings = [&] {
        ui::CSlugParams slugs(settings.SingleSlugParms, ProcessNames(config), settings, !metric, config.MachineType,
                              &dialog);
        slugs.SetInteraction(&interaction);
        slugs.DoModal();
    };
    // Leaving here keeps the six flags in the settings as they were, since the model is copied
    // back only below.
    if (dialog.DoModal() != QDialog::Accepted)
        return CString();
    settings.SinglePvcParms.Status = model.PlasticCoated ? 1 : 0;
    settings.SingleSlugParms.Status = model.SlugCutUp ? 1 : 0;
    settings.SinglePierceFirst = model.CompleteFirst ? 1 : 0;
    settings.SingleRaiseHead = model.RaiseHead ? 1 : 0;
    settings.SingleIgnoreTabs = model.IgnoreTabs ? 1 : 0;
    settings.SingleVisionSystem = model.AlignHoles ? 1 : 0;
    return dialog.ProgramPath();
}

} // namespace tarnex::app

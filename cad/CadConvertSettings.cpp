/*
 * Builds the values a drawing conversion starts from. The stored material text is compared with
 * the texts ProcessEntryText makes, so the match and its fallback both depend on that one wording.
 * The chosen entry's part properties then replace the new-part defaults the constructor set.
 */
#include "cad/CadConvertSettings.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"

CString ProcessEntryText(const CConfigData& config, int index)
{
    int i = 0;
    for (const CProcParmEntry* entry : config.ProcessEntries) {
        if (i++ != index)
            continue;
        CString text = entry->Material;
        text += CString(u" - ");
        // A process number outside 0 to 11 adds no name, so the text then ends with the dash and
        // its space.
        if (entry->Process >= 0 && entry->Process < 12)
            text += config.ProcessNames[entry->Process];
        return text;
    }
    return {};
}

CadConvertSettings CadConvertSettings::FromSettings(const CLaserReg& settings, const CConfigData& config,
                                                    int drawingInch, bool hasText)
{
    CadConvertSettings s(settings);
    s.ConvertTo = settings.CadConversionType == kConvertToSheet ? kConvertToSheet : kConvertToPart;
    s.Units = drawingInch ? 1 : 0;
    s.FeatAvoid = settings.CadRunFeatureAvoidance;
    s.Join = settings.CadCombineEntities;
    s.Cleanup = settings.CadCleanupEntities;
    s.MaterialProcess = settings.CadMaterialProcess;
    if (settings.CadEndpointTolerance > 0)
        s.EndpointTol = settings.CadEndpointTolerance;
    s.OpenPaths = settings.CadOpenPaths;
    s.CloseDrawing = settings.CadCloseCadFile;
    s.ConvertText = hasText ? settings.CadConvertText : 0;
    s.ChangeFont = settings.CadChangeFont;
    s.Font = settings.CadFont;
    s.TextProcess = settings.CadTextProcess;
    s.CleanUpTolerance = settings.CadCleanUpTolerance;
    s.FlatArcCutoff = settings.CadFlatArcCutoff;

    // The entry whose combo text begins with the stored text, as the combo's prefix search finds it.
    const int count = config.ProcessEntries.GetCount();
    // An empty stored text matches nothing; otherwise the first match in list order wins, so
    // "steel" takes "Steel - A" ahead of a later "Steel - B".
    int chosen = -1;
    for (int i = 0; i < count && chosen < 0; ++i) {
        const CString text = ProcessEntryText(config, i);
        if (!s.MaterialProcess.IsEmpty() && text.GetLength() >= s.MaterialProcess.GetLength() &&
            text.Left(s.MaterialProcess.GetLength()).EqualsNoCase(s.MaterialProcess))
            chosen = i;
    }
    // Without a match the first entry's text replaces the stored one. With no entries the stored
    // text stays, chosen remains -1 and Props keeps its defaults.
    if (chosen < 0 && count > 0) {
        chosen = 0;
        s.MaterialProcess = ProcessEntryText(config, 0);
    }
    int i = 0;
    for (const CProcParmEntry* entry : config.ProcessEntries)
        if (i++ == chosen && entry->Props)
            s.Props.Copy(*entry->Props);
    return s;
}

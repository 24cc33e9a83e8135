#pragma once

#include "config/DefaultPartProps.h"
#include "platform/CString.h"

#include <cstdint>

class CConfigData;
class CLaserReg;

// What a drawing becomes: the value is the conversion dialog's choice and the stored setting.
enum CadConvertTarget : int32_t { kConvertToPart = 0, kConvertToSheet = 1 };

// The settings of one drawing conversion, as the conversion dialog fills them.
struct CadConvertSettings {
    // The part properties start from the new-part defaults of `settings`.
    explicit CadConvertSettings(const CLaserReg& settings) : Props(settings) {}

    CDefaultPartProps Props;
    int32_t ConvertTo = kConvertToPart;
    int32_t Units = 1; // 0 metric, 1 English
    int32_t FeatAvoid = 1;
    int32_t Join = 1;
    int32_t Cleanup = 1;
    CString MaterialProcess;
    float EndpointTol = 0.005f; // inches
    int32_t OpenPaths = 1;
    int32_t CloseDrawing = 0;
    int32_t ConvertText = 0;
    int32_t ChangeFont = 0;
    CString Font = CString(u"Simple");
    int32_t TextProcess = 1;
    // Settings values the converter reads besides the record, in inches.
    float CleanUpTolerance = 0.002f;
    float FlatArcCutoff = 0.01f;

    // The values the conversion dialog starts from: the CAD values of the settings and the part
    // properties of the process entry whose text begins with "CAD Material Process" (without case),
    // else of the first entry; `drawingInch` is the drawing's unit, `hasText` whether it has text.
    static CadConvertSettings FromSettings(const CLaserReg& settings, const CConfigData& config, int drawingInch,
                                           bool hasText);
};

// "Material - Process" of a configuration process entry, as the material combo lists it.
CString ProcessEntryText(const CConfigData& config, int index);

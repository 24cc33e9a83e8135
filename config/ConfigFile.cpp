// The configuration file: signature, format version, then the fields in one fixed order in which
// every field added later stands behind the older ones. One row table drives reading, writing and
// listing, so the three cannot drift apart.
#include "common/NumberRange.h"
#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/ConfigStatus.h"
#include "config/DefaultPartProps.h"
#include "config/DefaultsFile.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "config/SettingsArchiveContext.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

using namespace tarnex;

namespace {

// Turns a configuration into its file form and back, and lists it as text, by walking one table of
// rows. Load checks the name and calls ReadFile, which hands the bytes to ReadBytes; that runs
// Serialize, which passes each row the file's version holds to Transfer and then lets Upgrade
// adjust the fields of older files. ReadBytes then checks number ranges, and Load adds
// machine-dependent settings and the part properties. Saving runs the same rows the other way
// through FileBytes. Rows carry no mark of their own in the stream, so table order and element
// counts are the format itself.
enum class Kind {
    i32,
    f32,
    i16,
    str,
    path,             // a string stored relative to the configuration folder when inside it
    spare,            // int32, 0 written and ignored on read
    mergeFlag,        // int32 of older files that tells a machine type 0 file was of type 5
    clamp,            // clamp zone form
    dprnt,            // DPRNT form
    custom,           // custom code form
    entries,          // count and process-entry objects
    genericOneColumn, // 8 strings: the first column, copied to every column
    genericColumns,   // columns of 8 strings each
};

// Moving a row, or changing its kind or count, shifts everything behind it in files already
// written. A change of form therefore ends the old row with until and starts a new one with the
// next version in from.
struct Row {
    int from;  // first file version that holds the row
    int until; // last version that holds it; 0 while current files still do
    Kind kind;
    int count; // elements (columns for genericColumns)
    int first; // index of the first element, for listings
    // Used as the listing key and as the field name in a read error. An empty name adds no field
    // to the error.
    const char* name;
    // Gives the address of the first element, untyped; kind decides the cast, so it must match the
    // field's real type. Null for kinds that need no address: spare, mergeFlag and entries.
    void* (*field)(CConfigData&);
    // The range the field's page or its choices allow, bounds included; a number field read
    // outside it is damage. Rows without one hold any value of their type.
    double low = -std::numeric_limits<double>::infinity();
    // ReadBytes skips a row whose low is infinite, so an upper bound takes effect only together
    // with a finite lower one.
    double high = std::numeric_limits<double>::infinity();
};

// A single field; first is -1, which makes the listing use the bare name without an index.
#define ONE(v, k, f)                                                                                                   \
    Row                                                                                                                \
    {                                                                                                                  \
        v, 0, Kind::k, 1, -1, #f, [](CConfigData& c) -> void* { return &c.f; }                                         \
    }
// Part of an array: n elements starting at index i. ClampZones with 5 and 20 covers indexes 5 to
// 24, which are listed as [6] to [25].
#define SOME(v, k, f, i, n)                                                                                            \
    Row                                                                                                                \
    {                                                                                                                  \
        v, 0, Kind::k, n, i, #f, [](CConfigData& c) -> void* { return &c.f[i]; }                                       \
    }
// The same as a single field, with bounds that ReadBytes tests after the whole file is read and
// upgraded.
#define RANGED(v, k, f, lo, hi)                                                                                        \
    Row                                                                                                                \
    {                                                                                                                  \
        v, 0, Kind::k, 1, -1, #f, [](CConfigData& c) -> void* { return &c.f; }, lo, hi                                 \
    }
// Takes up space in the file without a configuration field behind it, hence the empty name and
// null accessor.
#define NONE(v, k)                                                                                                     \
    Row { v, 0, Kind::k, 1, -1, "", nullptr }

// An array may be spread over several rows, and the rows follow file order, not index order:
// SorterSavedOptions is stored as 0, then 2 to 5, then 1. GenericCodes changes form: versions 64
// and 65 hold one column, 66 and later hold eight in the same place, and 76 adds columns 8 to 11
// further on.
const Row kRows[] = {
    ONE(1, str, Name),
    RANGED(1, i32, MachineType, 0, 17),
    RANGED(1, i32, TableSize, 0, 4),
    ONE(1, f32, TravelMinX),
    ONE(1, f32, TravelMinY),
    ONE(1, f32, TravelMaxX),
    ONE(1, f32, TravelMaxY),
    ONE(1, i32, ArcFeedrateConstant),
    ONE(1, i32, MinArcFeedrate),
    ONE(1, f32, MinHoleArea),
    NONE(1, spare),
    SOME(1, clamp, ClampZones, 0, 5),
    RANGED(1, i32, BetweenPartsCoords, 0, 2),
    ONE(1, i32, PartSubprogramCoords),
    ONE(1, i32, M50AtProgramStart),
    ONE(1, i32, M50AtProgramEnd),
    ONE(1, i32, M50AtSheetStart),
    RANGED(1, i32, InteriorZMode, 0, 3),
    ONE(1, i32, ExteriorZMode),
    ONE(1, i32, M47ForLongMoves),
    ONE(1, f32, M47MoveDistance),
    ONE(1, i32, PostInch),
    ONE(1, i32, SheetSubprograms),
    ONE(1, i32, PartSubprograms),
    ONE(1, i32, GridMacro),
    ONE(1, i32, SheetOrderDecreasing),
    RANGED(1, i32, SheetOrderCriterion, 0, 2),
    ONE(1, i32, CommentProgramName),
    ONE(1, i32, CommentSheetMaterial),
    ONE(1, i32, CommentClampZones),
    ONE(1, i32, CommentDateTime),
    ONE(1, i32, CommentPartNames),
    ONE(1, i32, CommentFeatureSequence),
    ONE(1, i32, CommentSheetNumbers),
    SOME(1, i32, CommentUserLineOn, 0, 4),
    SOME(1, str, CommentUserLine, 0, 4),
    ONE(1, i32, LineNumbers),
    ONE(1, i32, LowerPalletM43),
    ONE(1, f32, YTravelLimitReference),
    SOME(1, dprnt, Dprnt, 0, 6),
    Row{1, 0, Kind::entries, 1, -1, "ProcessEntries", nullptr},
    ONE(1, path, LibraryPath),
    RANGED(1, i32, FeedrateMode, 0, 2),
    ONE(1, i32, KerfCompensationOff),
    ONE(1, i32, G89LineMode),
    SOME(1, str, ProcessNames, 0, 8),
    SOME(1, i32, ReportReserved, 0, 3),
    ONE(1, i32, ReportSheetList),
    ONE(1, i32, ReportClampZones),
    ONE(1, i32, ReportPartQuantities),
    ONE(1, i32, ReportQuantitiesPerSheet),
    ONE(1, i32, ReportPartExtents),
    ONE(1, i32, ReportRunTimes),
    SOME(1, i32, ReportUserLineOn, 0, 4),
    SOME(1, str, ReportUserLine, 0, 4),
    ONE(1, i32, RapidSpeed),
    ONE(1, f32, RapidAccel),
    ONE(1, i32, ShutterOpenTime),
    ONE(1, i32, AssistGasTime),
    ONE(1, i32, HeadType),
    SOME(1, i32, NonContactZ, 0, 4),
    SOME(1, i32, ContactZ, 0, 4),
    ONE(1, i32, SpeedGasTiming),
    ONE(1, i32, BlockDeleteTiming),
    ONE(1, i32, RapidAccelTime),
    ONE(1, i32, M25Time),
    ONE(1, i32, CuttingAccelTime),
    ONE(1, i32, G89Time),
    ONE(1, i32, G84Time),
    ONE(1, i32, BeforeInterpolationTime),
    ONE(1, i32, AfterInterpolationTime),
    ONE(1, i32, MacroExecutor),
    ONE(1, i32, AutoRestart),
    ONE(1, i32, LookAheadControl),
    ONE(1, i32, UseM25),
    RANGED(1, i32, G84Usage, 0, 2),
    ONE(1, i32, G84Interval),
    ONE(1, i32, ProbeAlignMacro),
    ONE(1, i32, ProbeCalibration),
    SOME(1, f32, RefHole1, 0, 3),
    SOME(1, f32, RefHole2, 0, 3),
    SOME(1, f32, CalibHole, 0, 3),
    ONE(1, i32, M47UserValue),
    ONE(1, f32, PartialZUpDistance),
    ONE(1, i32, SpeedGas),
    ONE(1, i32, SpeedGasOverride),
    ONE(1, i32, SpeedGasOverrideDistance),
    ONE(1, i32, SmartRapids),
    ONE(1, i32, EndOfCutDelay),
    ONE(2, i32, StandoffChangeTime),
    ONE(3, i32, EdgeDetectMacro),
    ONE(3, i32, EdgeDetectCalibration),
    SOME(3, f32, EdgeCalibArgs, 0, 7),
    ONE(4, i32, PalletExchangeTime),
    ONE(5, i32, PierceOnTheFly),
    ONE(5, i32, PierceOnTheFlyFeed),
    NONE(6, mergeFlag),
    ONE(7, i32, DwellVariableAfterM67),
    ONE(7, i32, DwellVariableNumber),
    ONE(8, i32, CustomSheetOrder),
    ONE(9, i32, PostG102),
    ONE(10, i32, M50AtSheetEnd),
    ONE(10, i32, ReturnHeadAfterSheet),
    ONE(10, f32, ReturnHeadX),
    ONE(10, f32, ReturnHeadY),
    ONE(11, i32, ArcRadiusClamping),
    ONE(11, i32, ArcClampMaxFeed),
    ONE(11, i32, ArcClampMinFeed),
    ONE(11, f32, ArcClampRadius),
    ONE(12, i32, RapidPierce),
    ONE(12, i32, FastPackMachine),
    ONE(12, i32, MaxCuttingJerk),
    ONE(13, i32, MistTime),
    ONE(14, i32, EnhancedMoveDiagnostics),
    ONE(15, i32, PostAccuracy),
    ONE(16, i32, RapidJerk),
    ONE(17, i32, PartSubsAtMin),
    ONE(18, i32, CommentSetupNotes),
    ONE(19, i32, OpticalProbe),
    ONE(19, i32, AlignRaiseProbe),
    ONE(19, i32, CalibRaiseProbe),
    ONE(19, i32, CalibFeedrate),
    ONE(20, f32, CalibHoleC),
    ONE(21, i32, OneFolderForAll),
    ONE(22, i32, LocateSheetAtMax),
    ONE(22, f32, LocateSheetX),
    ONE(22, f32, LocateSheetY),
    ONE(22, i32, RotateSheet),
    ONE(23, i32, M100PartCounter),
    ONE(24, i32, SpeedGasBetweenParts),
    ONE(25, i32, InitAuxCutVariables),
    SOME(26, clamp, ClampZones, 5, 20),
    ONE(27, f32, NozzleToProbe),
    ONE(28, f32, MinArcTolerance),
    ONE(28, f32, ContourAccel),
    ONE(31, i32, IgnoreHeadRaisePenalty),
    ONE(32, f32, CutoffPartialZUpDistance),
    ONE(33, i32, AvoidanceSections),
    ONE(33, f32, AvoidanceBufferZone),
    RANGED(34, i32, UtilizationAreaMode, 0, 2),
    ONE(35, i32, IgnoreOutlineLeadInNesting),
    SOME(36, custom, CustomCodes, 0, 6),
    ONE(37, i32, LeadInFeedVariable),
    ONE(37, i32, LeadInFeedVariableNumber),
    RANGED(38, i32, PreferredLeadInLocation, 0, 3),
    RANGED(38, f32, LeadInLineOffset, 0.01, 9.99),
    RANGED(38, f32, LeadInArcOffset, 0.01, 9.99),
    ONE(40, i32, OptionalStandoffM45),
    ONE(41, i32, SmartRapidJerk),
    ONE(42, i32, FastShortRapids),
    ONE(43, i32, ConvertSplines),
    ONE(43, f32, ConversionAccuracy),
    NONE(44, spare),
    ONE(44, i32, OneFilePerSheet),
    ONE(45, i32, TovelInterface),
    SOME(45, i32, SorterSavedOptions, 0, 1),
    SOME(45, i32, SorterSavedOptions, 2, 4),
    SOME(45, i32, SorterSavedOptions, 1, 1),
    ONE(46, i32, CommentCadFileInfo),
    ONE(46, i32, CommentPartQuantities),
    SOME(47, f32, EdgeArgsABCDE, 0, 5),
    ONE(47, i32, EdgeArgI),
    ONE(47, i32, EdgeArgJ),
    ONE(47, i32, AlternateMachineCoordsG153),
    ONE(48, i32, ThreeAssistGases),
    RANGED(49, i32, ReportStyle, 0, 4),
    ONE(49, i32, ReportFixedFolder),
    ONE(49, str, ReportFolder),
    ONE(49, str, ReportStyleSheet),
    ONE(49, path, StyleSheetPath),
    RANGED(50, i32, RepositionMode, 0, 2),
    ONE(50, f32, RepoIndexX),
    ONE(50, f32, RepoIndexY),
    ONE(50, f32, RepoMaxSheetLength),
    ONE(50, i32, RepoAllowDividedPaths),
    ONE(50, i32, RepoWorkX0AtIndex),
    ONE(50, i32, RepoProbeFirstPosition),
    ONE(50, i32, RepoProbeSecondPosition),
    ONE(50, i32, RepoCutProbeHoles),
    ONE(50, i32, RepoProbeHoleProcess),
    ONE(50, i32, RepoProbeHoleCustomLeadIn),
    ONE(50, str, RepoProbeHoleLeadInName),
    ONE(50, f32, RepoProbeHoleLeadInLength),
    ONE(50, i32, RepoProbeHoleLeadInAngle),
    ONE(50, i32, RepoProbeHoleLeadPosition),
    ONE(50, i32, RepoProbeHoleExactStop),
    ONE(50, i16, RepoProbeHoleLeadInFeed),
    ONE(50, f32, RepoProbeHoleLeadOutLength),
    ONE(50, i32, RepoProbeHoleLeadOutAngle),
    ONE(50, i32, RepoProbeHoleCustomLeadOut),
    ONE(50, str, RepoProbeHoleLeadOutName),
    ONE(50, i32, RepoEtchReferenceLines),
    ONE(50, f32, RepoCornerX),
    ONE(50, f32, RepoCornerY),
    ONE(50, f32, RepoReferenceLineLength),
    ONE(50, i32, RepoReferenceLineProcess),
    SOME(51, f32, EdgeArgsUVW, 0, 2),
    ONE(51, i32, EdgeArgNegX),
    ONE(51, i32, EdgeArgNegY),
    ONE(52, i32, SlatSaver),
    ONE(52, f32, SlatSaverMaxOffset),
    ONE(53, i32, PlotIgnoresCutterComp),
    ONE(54, i32, MicroWeld),
    ONE(55, i32, EtchWithG85),
    ONE(56, i32, UseGasNames),
    ONE(56, i32, ProcessMonitor),
    ONE(57, i32, PierceOnlyCodes),
    ONE(58, i32, EtchFeaturesFirst),
    ONE(59, i32, SortPartEditFunctions),
    ONE(60, i32, FocusChangeTime),
    ONE(60, i32, BeamSizeChangeTime),
    ONE(61, i32, IgnoreCadText),
    ONE(62, i32, NoEtchSlowdown),
    ONE(63, i32, AltNestPrinting),
    Row{64, 65, Kind::genericOneColumn, 1, 0, "GenericCodes", [](CConfigData& c) -> void* { return &c.GenericCodes; }},
    Row{66, 0, Kind::genericColumns, 8, 0, "GenericCodes", [](CConfigData& c) -> void* { return &c.GenericCodes; }},
    ONE(64, str, GenericEndOfLine),
    ONE(64, i32, GenericIncremental),
    ONE(65, i32, ShowOrderNumberColumn),
    ONE(66, i32, GenericKerfInGeometry),
    ONE(67, i32, ReportWeights),
    ONE(68, i32, ArcFeedPercent),
    ONE(68, i32, ArcFeedVariables),
    ONE(68, i32, ArcFeedVariable1),
    ONE(68, i32, ArcFeedVariable2),
    ONE(68, i32, ArcFeedVariable3),
    ONE(69, f32, ArcFeedRadius1),
    ONE(69, f32, ArcFeedRadius2),
    ONE(69, f32, ArcFeedRadius3),
    ONE(70, i32, CheckOverlapBeforeNc),
    ONE(71, i32, HighStandoffTime),
    ONE(71, i32, GasPurgeTime),
    ONE(72, i32, AppendDateTimeToNames),
    ONE(73, i32, IgnoreLeadInPartSize),
    ONE(74, i32, RememberPrintOrientation),
    ONE(75, i32, UnitsFromDrawingExtents),
    SOME(76, str, ProcessNames, 8, 4),
    Row{76, 0, Kind::genericColumns, 4, 8, "GenericCodes", [](CConfigData& c) -> void* { return &c.GenericCodes; }},
    ONE(77, i32, UtilizationIncludesBorders),
    ONE(78, i32, ReportLibraryNames),
    ONE(79, i32, ReportAllUtilization),
    ONE(80, i32, PlaySounds),
    ONE(80, i32, NestDoneSoundOn),
    ONE(80, i32, ConvertDoneSoundOn),
    ONE(80, i32, NcDoneSoundOn),
    ONE(80, str, NestDoneSoundFile),
    ONE(80, str, ConvertDoneSoundFile),
    ONE(80, str, NcDoneSoundFile),
    SOME(81, f32, EdgeArgsUVW, 2, 1),
    ONE(82, i32, VisionSystem),
    ONE(83, i32, PostKerfVariable),
    ONE(84, i32, ReportShowCutSequence),
    ONE(85, f32, ArcToleranceOffset),
    SOME(86, i32, ReportSheetLineOn, 0, 3),
    SOME(86, str, ReportSheetLine, 0, 3),
    ONE(87, i32, SorterInterface),
    SOME(87, str, SorterFolders, 2, 1),
    SOME(87, str, SorterFolders, 0, 2),
    SOME(88, str, SorterMaterialNames, 0, 5),
    SOME(88, str, SorterMaterialCodes, 0, 5),
    ONE(89, i32, VeviduvoHead),
    ONE(90, i32, NestWithoutOutlines),
    ONE(91, i32, Raruze),
    ONE(92, i32, ContourRampTime),
    ONE(92, i32, RapidRampTime),
    ONE(93, i32, AllowWindowMaximize),
};

#undef ONE
#undef RANGED
#undef SOME
#undef NONE

// Both ends count. The row from 64 until 65 is in a version 65 file but not in version 63 or 66; a
// row with until 0 is in each version from its first one on.
bool InFile(const Row& row, int version) { return row.from <= version && (row.until == 0 || version <= row.until); }

// What reading learns besides the fields.
struct ReadState {
    // The version the file was written with, which Upgrade compares against; it stays the old
    // number after the upgrade.
    int version = 0;
    // Stays 0 for files before version 6, which do not hold the flag, so Upgrade then leaves the
    // machine type alone.
    int32_t mergeFlag = 0;
};

// Smallest stored process entry: a tag word and two empty strings, three int32.
constexpr size_t kMinEntryBytes = 2 + 2 + 12;

// Undoes WritePathRow: ".\Lib\a.xml" loses its first two characters and the rest is placed in the
// configuration folder. Other text, the empty string included, comes back unchanged.
CString ReadPathRow(const CString& text, const CString& folder)
{
    // The length test comes first so that the second character is looked at only when there is
    // one. Either slash is accepted.
    if (text.GetLength() >= 2 && text[0] == u'.' && (text[1] == u'\\' || text[1] == u'/'))
        return FileInConfigFolder(folder, NormalizeSeparators(text.Mid(2)));
    return text;
}

// A file named in a configuration may differ in case from the file on disk.
CString FindAnyCase(const CString& path)
{
    // An exact hit wins, so the folder is searched only when the name as written finds no file.
    if (path.IsEmpty() || FileExists(path))
        return path;
    // Only the last part of the path is looked up anew; the folder part is used as it stands.
    const CString found = ResolveInFolder(FolderPart(path), FileNamePart(path));
    // With no match the given path is returned, so the caller's own open attempt fails and its
    // message shows the name from the configuration.
    return found.IsEmpty() ? path : found;
}

// Makes a path inside the folder relative, so that the folder can be moved together with its
// files. With folder "C:\Cfg", "C:\Cfg\Lib\a.xml" is stored as ".\Lib\a.xml".
CString WritePathRow(const CString& path, const CString& folder)
{
    const int n = folder.GetLength();
    // The character after the folder must be a separator, otherwise "C:\Cfg2\a.xml" would pass as
    // lying in "C:\Cfg". The length test keeps path[n] in range and demands at least one character
    // behind the separator.
    if (n > 0 && path.GetLength() > n + 1 && path.Left(n).CompareNoCase(folder) == 0 &&
        (path[n] == u'/' || path[n] == u'\\'))
        return CString(u".\\") + path.Mid(n + 1);
    return path;
}

// Moves one row in the direction the archive has. Both directions share each case, so a change to
// one arm needs the same change in the other, or the rows behind it are read from the wrong place.
void Transfer(CArchive& ar, CConfigData& c, const Row& row, ReadState& st)
{
    const bool store = ar.IsStoring();
    void* f = row.field ? row.field(c) : nullptr;
    switch (row.kind) {
    case Kind::i32:
        // Steps on from the first element's address, so the row's start index plus its count must
        // stay within the array.
        for (int i = 0; i < row.count; ++i)
            store ? (void)(ar << static_cast<int32_t*>(f)[i]) : (void)(ar >> static_cast<int32_t*>(f)[i]);
        break;
    case Kind::f32:
        for (int i = 0; i < row.count; ++i)
            store ? (void)(ar << static_cast<float*>(f)[i]) : (void)(ar >> static_cast<float*>(f)[i]);
        break;
    case Kind::i16:
        // Moves exactly one value and does not look at count.
        store ? (void)(ar << *static_cast<int16_t*>(f)) : (void)(ar >> *static_cast<int16_t*>(f));
        break;
    case Kind::str:
        for (int i = 0; i < row.count; ++i) {
            CString& s = static_cast<CString*>(f)[i];
            if (store)
                ar.WriteString(s);
            else
                s = ar.ReadString();
        }
        break;
    // Memory holds the full path and the file the relative one. ConfigFolder must therefore be set
    // before reading or writing.
    case Kind::path: {
        CString& s = *static_cast<CString*>(f);
        if (store)
            ar.WriteString(WritePathRow(s, c.ConfigFolder));
        else
            s = ReadPathRow(ar.ReadString(), c.ConfigFolder);
        break;
    }
    // The four bytes must still be consumed on reading, or each later row would start four bytes
    // too early.
    case Kind::spare:
        if (store)
            ar << int32_t(0);
        else
            (void)ar.ReadValue<int32_t>();
        break;
    // Goes to the read state, not to the configuration, because Upgrade needs it once and it is
    // written as 0 from then on.
    case Kind::mergeFlag:
        if (store)
            ar << int32_t(0);
        else
            ar >> st.mergeFlag;
        break;
    case Kind::clamp:
        for (int i = 0; i < row.count; ++i)
            static_cast<CClampZone*>(f)[i].Serialize(ar);
        break;
    case Kind::dprnt:
        for (int i = 0; i < row.count; ++i)
            static_cast<CDprntInfo*>(f)[i].Serialize(ar);
        break;
    case Kind::custom:
        for (int i = 0; i < row.count; ++i)
            static_cast<CCustomCodeData*>(f)[i].Serialize(ar);
        break;
    case Kind::entries:
        if (store) {
            ar << static_cast<int32_t>(c.ProcessEntries.GetCount());
            for (const CProcParmEntry* e : c.ProcessEntries)
                ar.WriteObject(e);
        } else {
            // An entry takes at least 2 + 2 + 12 = 16 bytes, so a count of n claims at least 16
            // times n bytes of the file.
            const int32_t n = ar.ReadCount(kMinEntryBytes);
            for (int32_t i = 0; i < n; ++i) {
                std::unique_ptr<CProcParmEntry> e = ar.ReadObjectAs<CProcParmEntry>();
                // Refused before it reaches the list, because the code that walks the entries uses
                // each pointer without a null test.
                if (!e)
                    ar.Fail(CArchiveException::badClass);
                // The list takes over ownership. Entries are appended, and nothing here clears the
                // list first.
                c.ProcessEntries.AddTail(std::move(e));
            }
        }
        break;
    // Has a reading side only: the row ends at version 65 and writing uses the current version, so
    // Serialize does not come here when storing.
    case Kind::genericOneColumn:
        for (auto& codeRow : c.GenericCodes) {
            codeRow[0] = ar.ReadString();
            // Fills all 12 columns, including 8 to 11, which have a row of their own only from
            // version 76 on.
            for (int col = 1; col < 12; ++col)
                codeRow[col] = codeRow[0];
        }
        break;
    case Kind::genericColumns:
        // Column by column: the eight strings of one column, then those of the next. The row with
        // first 8 and count 4 covers columns 8 to 11.
        for (int col = row.first; col < row.first + row.count; ++col)
            for (auto& codeRow : c.GenericCodes) {
                if (store)
                    ar.WriteString(codeRow[col]);
                else
                    codeRow[col] = ar.ReadString();
            }
        break;
    }
}

// Older files are brought up to date in this order.
void Upgrade(CConfigData& c, const ReadState& st)
{
    // The steps test the file's version, not each other, so an old file runs through each step
    // that fits and later steps see what earlier ones changed. Keep the order: machine type and
    // table size are corrected before the arc defaults are worked out from them.
    const int v = st.version;
    // The sheet end setting came with version 10. Older files get the opposite of their sheet
    // start setting: 0 at the start gives 1 at the end, and any other value gives 0.
    if (v < 10)
        c.M50AtSheetEnd = c.M50AtSheetStart == 0 ? 1 : 0;
    if (v < 12) {
        // Cleared first, because the machine type test below may switch it on again.
        c.RapidPierce = 0;
        c.FastPackMachine = 0;
        c.MaxCuttingJerk = 18000;
        // This machine becomes type 1 with rapid pierce on. The test has to come before the
        // assignment, since it looks at the old type.
        if (IsMachine(c.MachineType, MachineKind::RV10_160i)) {
            c.MachineType = 1;
            c.RapidPierce = 1;
        } else if (IsMachine(c.MachineType, MachineKind::RV20Sm) && st.mergeFlag == 1) {
            // Takes effect for versions 6 to 11: earlier files lack the flag, and later ones skip
            // this block.
            c.MachineType = 5;
        }
    }
    if (v < 22) {
        // Cuts the fraction off and does not round: a travel of 120.75 gives 120.
        c.LocateSheetX = std::trunc(c.TravelMaxX);
        c.LocateSheetY = std::trunc(c.TravelMaxY);
    }
    // One setting used to serve both cases, so the newer one starts out equal to it.
    if (v < 24)
        c.SpeedGasBetweenParts = c.SpeedGas;
    // The first matching control decides; the last value is for every other control.
    if (v < 27)
        c.NozzleToProbe = c.IsRV30Control() ? 3.69f : c.IsRV10Control() ? 5.6f : 6.98f;
    if (v < 28)
        c.ContourAccel = c.RapidAccel;
    // The "8 x 20" table was inserted before "Other".
    if (v < 30 && c.TableSize == 3)
        c.TableSize = 4;
    // Must stand behind the table size correction and the version 12 block, since the defaults
    // depend on table size, machine type and FastPackMachine. Values read from the file are
    // replaced, even the tolerance a version 28 file already holds.
    if (v < 29) {
        c.MinArcTolerance =
            CConfigData::DefaultArcTolerance(c.MachineType, c.LookAheadControl, c.FastPackMachine, c.TableSize);
        c.ArcFeedrateConstant =
            CConfigData::DefaultArcFeedrateConstant(c.MachineType, c.LookAheadControl, c.FastPackMachine, c.TableSize);
    }
    // The reverse test: these fields are in the file from version 38 on. Because the range check
    // in ReadBytes runs later, a stored 0 has become 0.01 by then and the file is not refused for
    // it. Values that are too high are left for that check.
    if (v >= 38) {
        c.LeadInLineOffset = std::max(c.LeadInLineOffset, 0.01f);
        c.LeadInArcOffset = std::max(c.LeadInArcOffset, 0.01f);
    }
    // The field is in the file from version 1, but what older files say is dropped and the report
    // line is off.
    if (v < 39)
        c.ReportPartExtents = 0;
    // Files before version 16 hold no RapidJerk either; for them this copies the value the field
    // had before reading.
    if (v < 41)
        c.SmartRapidJerk = c.RapidJerk;
    if (v < 49)
        c.StyleSheetPath = JoinPath(c.ProgramFolder, u"Styles");
    // Only raises the tolerance, and must come before the version 85 step, which copies it.
    if (v < 53 && c.IsRV20Control() && c.MinArcTolerance < 0.0002f)
        c.MinArcTolerance = 0.0002f;
    // The older time included the gas time, which is now taken off: 500 with a gas time of 300
    // leaves 200, while 200 with 300 gives 0. The difference is formed in 64 bits so that extreme
    // stored values cannot overflow before the clamp.
    if (v < 60)
        c.StandoffChangeTime = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t(c.StandoffChangeTime) - int64_t(c.AssistGasTime), 0, std::numeric_limits<int32_t>::max()));
    // No version test: this holds for files of every version, so a stored reposition mode does not
    // survive reading on this machine type.
    if (IsMachine(c.MachineType, MachineKind::GenericPost))
        c.RepositionMode = 0;
    // Feed table controls get fixed values in place of what was read or worked out above. The
    // others take the final MinArcTolerance, after the default and the minimum have been applied
    // to it.
    if (v < 85) {
        if (c.IsFeedTableControl()) {
            c.ArcFeedrateConstant = 18000;
            c.MinArcTolerance = 0.003f;
            c.ArcToleranceOffset = 0.00045f;
        } else {
            c.ArcToleranceOffset = c.MinArcTolerance;
        }
    }
    // The sorter folders came with version 87; until then the CNC file path from the settings
    // stands in for each of them.
    if (v < 87) {
        const CString nc = c.SettingsRecord().CncFilePath;
        for (CString& f : c.SorterFolders)
            f = nc;
    }
    // The two tests are independent and the second runs last, so 100 wins over 500 should both
    // hold.
    if (v < 91) {
        if (IsMachine(c.MachineType, MachineKind::RV50Prc))
            c.BeamSizeChangeTime = 500;
        if (c.IsFiberControl())
            c.BeamSizeChangeTime = 100;
    }
    // Unlike the other steps this one includes the version it names, so files of version 93 are
    // changed too.
    if (v <= 93 && IsMachine(c.MachineType, MachineKind::KVFiber))
        c.SetKVFiberTimeStudy();
}

// The shortest decimal that reads back as the same float.
CString FormatFloat(float v)
{
    // Tries 0 to 11 decimals and stops at the first text that gives the same float. For 0.1f, no
    // decimals give 0, which differs; one decimal gives 0.1, which matches, so the listing does
    // not show 0.100000001.
    for (int decimals = 0; decimals < 12; ++decimals) {
        const std::string text = FormatTrimmed(v, decimals);
        double back = 0;
        // The parsed double is narrowed before comparing. Compared as doubles, 0.1 and 0.1f would
        // differ and the search would run on.
        if (ParseDouble(text, back) && static_cast<float>(back) == v)
            return CString(text);
    }
    // Reached by a value such as 1e-20, which is still 0 at eleven decimals, and by a value that
    // is not a number, which does not even equal itself.
    return CString(FormatShortest(v));
}

// Adds one pair per element, or several for the compound forms, in the order the rows stand in the
// file.
void ListRow(CConfigData& c, const Row& row, std::vector<std::pair<CString, CString>>& out)
{
    // Indexes are listed from 1 and count across the whole array: for the row that starts at 5,
    // element 0 becomes [6]. A first of -1 leaves the bare name.
    auto key = [&](int i) {
        CString k(row.name);
        if (row.first >= 0)
            k += CString::Formatted(u"[%i]", row.first + i + 1);
        return k;
    };
    void* f = row.field ? row.field(c) : nullptr;
    switch (row.kind) {
    case Kind::i32:
        for (int i = 0; i < row.count; ++i)
            out.emplace_back(key(i), CString(FormatInt(static_cast<int32_t*>(f)[i])));
        break;
    case Kind::f32:
        for (int i = 0; i < row.count; ++i)
            out.emplace_back(key(i), FormatFloat(static_cast<float*>(f)[i]));
        break;
    case Kind::i16:
        out.emplace_back(key(0), CString(FormatInt(*static_cast<int16_t*>(f))));
        break;
    case Kind::str:
    case Kind::path:
        for (int i = 0; i < row.count; ++i)
            out.emplace_back(key(i), static_cast<CString*>(f)[i]);
        break;
    // Nothing to list: the first two have no field, and the one-column form shares its field with
    // the column rows, which list it.
    case Kind::spare:
    case Kind::mergeFlag:
    case Kind::genericOneColumn:
        break;
    case Kind::clamp:
        for (int i = 0; i < row.count; ++i) {
            const CClampZone& z = static_cast<CClampZone*>(f)[i];
            const CString k = key(i);
            out.emplace_back(k + CString(u".Enabled"), CString(FormatInt(z.Enabled)));
            out.emplace_back(k + CString(u".XMin"), FormatFloat(z.XMin));
            out.emplace_back(k + CString(u".YMin"), FormatFloat(z.YMin));
            out.emplace_back(k + CString(u".XMax"), FormatFloat(z.XMax));
            out.emplace_back(k + CString(u".YMax"), FormatFloat(z.YMax));
        }
        break;
    case Kind::dprnt:
        for (int i = 0; i < row.count; ++i) {
            const CDprntInfo& d = static_cast<CDprntInfo*>(f)[i];
            out.emplace_back(key(i) + CString(u".Enabled"), CString(FormatInt(d.Enabled)));
            out.emplace_back(key(i) + CString(u".Auto"), CString(FormatInt(d.Auto)));
            out.emplace_back(key(i) + CString(u".Text"), d.Text);
        }
        break;
    case Kind::custom:
        for (int i = 0; i < row.count; ++i) {
            const CCustomCodeData& d = static_cast<CCustomCodeData*>(f)[i];
            out.emplace_back(key(i) + CString(u".Enabled"), CString(FormatInt(d.Enabled)));
            out.emplace_back(key(i) + CString(u".Code"), d.Code);
        }
        break;
    case Kind::entries: {
        // The count comes first, so an empty list still leaves a line in the listing.
        out.emplace_back(CString(u"ProcessEntries.Count"), CString(FormatInt(c.ProcessEntries.GetCount())));
        int n = 0;
        for (const CProcParmEntry* e : c.ProcessEntries) {
            // Numbered from 1, in list order.
            const CString k = CString::Formatted(u"ProcessEntries[%i].", ++n);
            out.emplace_back(k + CString(u"Material"), e->Material);
            out.emplace_back(k + CString(u"LibraryFile"), e->LibraryFile);
            out.emplace_back(k + CString(u"Process"), CString(FormatInt(e->Process)));
            out.emplace_back(k + CString(u"XCode"), CString(FormatInt(e->XCode)));
            out.emplace_back(k + CString(u"FeedrateCode"), CString(FormatInt(e->FeedrateCode)));
            out.emplace_back(k + CString(u"Kerf"), FormatFloat(e->Kerf));
            out.emplace_back(k + CString(u"WeightFactor"), FormatFloat(e->WeightFactor));
            out.emplace_back(k + CString(u"PostMaterial"), e->PostMaterial);
            out.emplace_back(k + CString(u"PostThickness"), FormatFloat(e->PostThickness));
        }
        break;
    }
    case Kind::genericColumns:
        // Walks the columns as the file does, while the key gives the row first and the column
        // second, both from 1.
        for (int col = row.first; col < row.first + row.count; ++col)
            for (int r = 0; r < 8; ++r)
                out.emplace_back(CString::Formatted(u"GenericCodes[%i][%i]", r + 1, col + 1), c.GenericCodes[r][col]);
        break;
    }
}

} // namespace

// Must run before an archive reads or writes objects by class. Serialize calls it at every start,
// so registering has to bear repetition.
void RegisterConfigClasses()
{
    RegisterCadRecordClasses();
    CClassRegistry::Register(RUNTIME_CLASS(CProcParmEntry));
}

// One method for both directions. An error leaves it as an exception with the fields partly
// filled, so a caller that goes on using the object must reset it, as ReadBytes does.
void CConfigData::Serialize(CArchive& ar)
{
    RegisterConfigClasses();
    ReadState st;
    if (ar.IsStoring()) {
        // These two values are the first eight bytes of the file, and ReadBytes relies on that to
        // learn the version ahead of the full read.
        ar << kSignature << kFileVersion;
        st.version = kFileVersion;
        // Rows that have ended are left out, so writing always produces the current form whatever
        // version was read.
        for (const Row& row : kRows)
            if (InFile(row, kFileVersion))
                Transfer(ar, *this, row, st);
        return;
    }
    ar >> FileSignature;
    // A wrong signature raises no exception; the caller has to compare FileSignature afterwards.
    // The remaining fields are untouched at this point.
    if (FileSignature != kSignature)
        return;
    int32_t version = 0;
    ar >> version;
    // A higher version may hold rows this table does not know, and reading on would then take them
    // for something else.
    if (version < 1 || version > kFileVersion)
        ar.Fail(CArchiveException::badSchema);
    st.version = version;
    for (const Row& row : kRows)
        if (InFile(row, version)) {
            try {
                Transfer(ar, *this, row, st);
            } catch (CArchiveException& e) {
                // The row says which field a float that is not a number or a cut-off file stopped in.
                if (!e.m_field && *row.name)
                    e.m_field = row.name;
                // The same exception goes on with its offset intact; a field name set deeper down
                // is more exact and is kept.
                throw;
            }
        }
    // Runs once all rows are in, because the steps combine several fields. The storing path
    // returned earlier, so writing does not change the configuration.
    Upgrade(*this, st);
}

std::vector<std::pair<CString, CString>> CConfigData::Listing() const
{
    std::vector<std::pair<CString, CString>> out;
    // The row accessors take a configuration that can be changed; ListRow only reads through the
    // pointers.
    CConfigData& self = const_cast<CConfigData&>(*this);
    // Goes by the current version, not the one the configuration was read from, so listings of an
    // old and a new file have the same rows.
    for (const Row& row : kRows)
        if (InFile(row, kFileVersion))
            ListRow(self, row, out);
    return out;
}

// Joins without testing the name. Callers test it with IsPlainFileName first, as Save does.
CString CConfigData::ConfigFilePath(const CString& name) const
{
    return FileInConfigFolder(ConfigFolder, name + CString(u".CFG"));
}

// Stands beside the configuration under the same name, so the same precondition applies.
CString CConfigData::PartPropsFilePath(const CString& name) const
{
    return FileInConfigFolder(ConfigFolder, name + CString(u".PART_PROPS.XML"));
}

CFileResult CConfigData::ReadFile(const CString& path)
{
    // Done before the file is opened, so after a failed open the object holds no values of an
    // earlier configuration.
    Reset();
    std::string bytes;
    // The limit passed is 64 times 1,048,576, which is 67,108,864 bytes. Whatever keeps the read
    // from being ok is reported as a file that cannot be opened.
    if (ReadFileBytes(ToNative(path), bytes, 64u << 20) != ReadResult::ok) {
        CFileResult result;
        result.status = kStatusConfigCannotOpen;
        return result;
    }
    return ReadBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Leaves either a fully read, upgraded and range-checked configuration or a reset one. The offset
// in the result is the end position on success, the place of the error for damage, 0 without a
// signature and -1 for a value out of range.
CFileResult CConfigData::ReadBytes(std::span<const uint8_t> bytes)
{
    Reset();
    CFileResult result;
    // The version the file gives, also when reading it then fails.
    CArchive head(bytes);
    // Four bytes of signature and four of version: the size test keeps both reads within the data,
    // as they stand outside the try block. A separate archive is used so that the real one starts
    // at the beginning.
    if (bytes.size() >= 8 && head.ReadValue<uint32_t>() == kSignature)
        result.version = head.ReadValue<int32_t>();
    try {
        CArchive ar(bytes);
        // Process entries start from this configuration's settings.
        const CSettingsArchiveContext context(SettingsRecord());
        // The archive is given a pointer, so the context has to live until Serialize is done; both
        // are in the same block.
        ar.SetContext(&context);
        Serialize(ar);
        result.offset = static_cast<int64_t>(ar.Position());
    } catch (const CArchiveException& e) {
        // Throws away the rows read before the error.
        Reset();
        result.status = kStatusConfigCorrupt;
        result.offset = static_cast<int64_t>(e.m_offset);
        result.detail = CString(e.what());
        if (e.m_field)
            result.detail += CString(u" in ") + CString(e.m_field);
        return result;
    }
    // Catches the quiet return of Serialize, which would otherwise look like success.
    if (FileSignature != kSignature) {
        Reset();
        result.status = kStatusConfigNotValid;
        result.offset = 0;
        result.detail = u"no configuration signature";
        return result;
    }
    // Runs after Upgrade, so it tests the upgraded values. Rows the file's version does not hold
    // are passed over, as are rows without a lower bound.
    for (const Row& row : kRows) {
        if (!InFile(row, result.version) || !(row.kind == Kind::i32 || row.kind == Kind::f32) ||
            row.low == -std::numeric_limits<double>::infinity())
            continue;
        // Looks at one element, which is enough because the rows with bounds have a count of 1.
        void* f = row.field(*this);
        const double v = row.kind == Kind::i32 ? double(*static_cast<int32_t*>(f)) : double(*static_cast<float*>(f));
        if (!InFieldRange(v, row.low, row.high)) {
            Reset();
            result.status = kStatusConfigCorrupt;
            // The value is found wrong long after its row was read, so there is no file position
            // to give; the text names the field instead.
            result.offset = -1;
            result.detail = CString::FromUtf8(OutOfRangeText(row.name, v, row.low, row.high));
            return result;
        }
    }
    result.status = kStatusSuccess;
    return result;
}

// The cast is needed because Serialize also reads; with a storing archive Transfer takes the
// branches that write the fields out.
std::vector<uint8_t> CConfigData::FileBytes() const
{
    CArchive ar;
    const_cast<CConfigData&>(*this).Serialize(ar);
    return ar.Buffer();
}

// A result that is not success can mean two things. If the configuration itself failed, Name is
// not set here and nothing further is loaded; if its parameter table failed, the configuration is
// in place and usable, with offset -1 and the table named in the detail.
CFileResult CConfigData::Load(const CString& name, bool keepPartProps)
{
    Reset();
    CFileResult result;
    // Set ahead so that both early returns below report it; ReadFile then replaces the whole
    // result.
    result.status = kStatusConfigCannotOpen;
    // The name may come from a file list or an automation call: it must name a file of the folder.
    if (!IsPlainFileName(name))
        return result;
    // Finds the file as it is spelled on disk, so the name given may differ in case.
    const CString path = ResolveInFolder(ConfigFolder, name + CString(u".CFG"));
    if (path.IsEmpty())
        return result;
    result = ReadFile(path);
    if (!result)
        return result;
    // Set only once the file has been read, since Save and the part properties build their file
    // names from it.
    Name = name;
    // Emptied for every machine type, so entries of the configuration loaded before do not linger
    // when this one loads no list.
    CRVIParameters::DeleteAllEntries(RVIParameters);

    // At most one branch of this chain runs, so the order decides when a machine fits more than
    // one test.
    if (IsOlderControl() && !IsMachine(MachineType, MachineKind::RV10_160i)) {
        const CString table = FindAnyCase(LibraryPath);
        result.status = ParmTable.Read(table);
        if (!result) {
            // The configuration itself was read; its parameter table was not.
            result.offset = -1;
            result.detail = CString(u"parameter table ") + table;
        }
    } else if (IsMachine(MachineType, MachineKind::RV70)) {
        // These overrides, like those in the branches below, replace what the file said and are
        // stored with the next save.
        UseGasNames = 1;
        FastPackMachine = SmartRapids = MicroWeld = VisionSystem = RapidPierce = ProcessMonitor = 0;
    } else if (IsPpmacControl()) {
        ContourRampTime = 30;
    } else if (IsMachine(MachineType, MachineKind::KVFiber)) {
        OneFilePerSheet = 1;
        TovelInterface = SheetSubprograms = EdgeDetectMacro = 0;
        // A library that is not XML cannot serve this machine, so the path is pointed at a
        // material file below the configuration folder. Case does not matter: ".xml" is accepted
        // as well.
        if (ExtensionPart(LibraryPath).CompareNoCase(CString(u".XML")) != 0)
            LibraryPath = JoinPath(ConfigFolder, u"Material/RVI/3000/MaterialEngg.xml");
        CRVIParameters::LoadList(RVIParameters, FindAnyCase(LibraryPath), RVIExtraPierceTimeMs);
    }
    // Outside the chain, so it also applies to machines that took one of its branches.
    if (IsFeedTableControl())
        SmartRapids = 0;
    // Even when the parameter table failed: a later save must not replace the part properties
    // with defaults.
    if (!keepPartProps)
        LoadPartProps();
    return result;
}

// The return value speaks for the configuration file. Trouble with the parameter table gives a
// warning, and trouble with the part properties is not reported, both without making it false.
bool CConfigData::Save(IInteraction* interaction)
{
    if (!IsPlainFileName(Name))
        return false;
    // The whole file is built in memory first, so an error while building it leaves the file on
    // disk as it was.
    const std::vector<uint8_t> buf = FileBytes();
    if (!AtomicSaveFile(ToNative(ConfigFilePath(Name)),
                        std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size())))
        return false;
    // Same machine test as in Load. A table that failed to load is not written, which keeps its
    // file from being overwritten with an empty one.
    if (IsOlderControl() && !IsMachine(MachineType, MachineKind::RV10_160i) && ParmTable.loaded && ParmTable.modified) {
        const int status = ParmTable.Write(LibraryPath);
        if (status != kStatusSuccess && interaction)
            interaction->ShowMessage(CString(std::string(StringTableText(status))), MessageKind::warning);
    }
    SavePartProps();
    return true;
}

// Writes one record per process entry, in list order, into a single document; LoadPartProps
// matches them by process and material, not by position.
bool CConfigData::SavePartProps() const
{
    if (!IsPlainFileName(Name))
        return false;
    CXmlDoc doc(u"Defaults");
    for (const CProcParmEntry* e : ProcessEntries)
        e->Props->WriteXml(doc, *this);
    return doc.SaveFile(PartPropsFilePath(Name)) == CXmlDoc::saveOk;
}

void CConfigData::LoadPartProps()
{
    if (!IsPlainFileName(Name))
        return;
    CXmlDoc doc;
    const int loaded = doc.LoadFile(PartPropsFilePath(Name));
    if (loaded == CXmlDoc::loadOk) {
        // Goes back to the start, finds the root element and steps into it, so that ReadXml meets
        // the records inside.
        doc.ResetPos();
        doc.FindElem();
        doc.IntoElem();
        // One record serves the whole loop, filled anew by each ReadXml until that returns false.
        CDefaultPartProps record(SettingsRecord());
        while (record.ReadXml(doc, MachineType, SettingsRecord())) {
            // A record goes to the first entry with the same process and, ignoring case, the same
            // material. The break means a second entry with the same pair gets nothing, and a
            // record without a match is dropped.
            for (CProcParmEntry* e : ProcessEntries)
                if (e->Process == record.ProcessIdx && e->Material.CompareNoCase(record.MatName) == 0) {
                    e->Props->Copy(record);
                    break;
                }
        }
        return;
    }
    // Reached when the document is missing or unreadable: each entry then takes its defaults by
    // material. The record is made anew for each entry, so nothing carries over from one material
    // to the next, and an entry whose load fails keeps its properties.
    for (CProcParmEntry* e : ProcessEntries) {
        CDefaultPartProps record(SettingsRecord());
        if (record.LoadDpp(e->Material, *this)) {
            e->Props->Copy(record);
            e->SyncProps();
        }
    }
    // A damaged file stays for the user to mend; only a missing one is written anew.
    if (loaded == CXmlDoc::loadCannotOpen)
        SavePartProps();
}

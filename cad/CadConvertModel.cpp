/*
 * Holds the state behind the dialog that converts one CAD drawing or a batch: the choices it
 * offers, the rows of its form and what changes when one of them changes. The constructor fills a
 * working copy, `Settings`, from the stored settings, and Init then picks the material and font
 * entries. The form edits the working copy through the pointers that Rows hands out, and the
 * handlers for conversion type, material and browsing keep the dependent fields in step. Commit
 * writes the choices back to the stored settings and the chosen process entry, and gives the
 * output name its final form.
 */
#include "cad/CadConvertModel.h"

#include "cad/CadBatch.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Interaction.h"
#include "platform/Path.h"

namespace tarnex::cad {

namespace {

// Folders end in their separator, as the output name of a batch does.
CString AsFolder(CString folder)
{
    folder = NormalizeSeparators(folder);
    // An empty folder stays empty; with a separator added it would become "/", the root.
    if (!folder.IsEmpty() && folder.Right(1) != CString(u"/"))
        folder += u'/';
    return folder;
}

// The text up to and including the last separator after the first character, else empty.
CString LeadingFolder(const CString& path)
{
    const CString p = NormalizeSeparators(path);
    const int slash = p.ReverseFind(u'/');
    // "out/a.prt" gives "out/". Both "a.prt" and "/a.prt" give an empty text, since the separator
    // is missing or is the first character.
    return slash > 0 ? p.Left(slash + 1) : CString();
}

} // namespace

CCadConvertModel::CCadConvertModel(CConfigData& config, CLaserReg& settings, IInteraction& interaction,
                                   const CString& drawingPath, bool batch, int drawingInch,
                                   const CTypedPtrList<CLayerItem>* layers, bool hasText, bool inchDisplay)
    : Settings(settings), config_(config), settings_(settings), interaction_(interaction), drawingPath_(drawingPath),
      batch_(batch), layers_(layers), hasText_(hasText), inchDisplay_(inchDisplay)
{
    // The record's starting values; the part properties are the defaults until Init copies the
    // chosen entry's.
    Settings = CadConvertSettings::FromSettings(settings, config, batch ? settings.CadUnits : drawingInch, hasText);
    Settings.Props.SetDefaults(settings);
    Settings.MaterialProcess = settings.CadMaterialProcess;
    // Needs Settings.ConvertTo, so it comes after the record is filled. In a batch OutputName is a
    // folder; otherwise it is a whole file name.
    OutputName = batch ? OutputFolder(Settings.ConvertTo)
                       : ProposedOutputName(drawingPath, OutputFolder(Settings.ConvertTo), Settings.ConvertTo);
}

CString CCadConvertModel::OutputFolder(int convertTo) const
{
    // With one folder for all, the drawing's own folder is used for parts and sheets alike, and
    // the two stored paths are not looked at.
    if (config_.OneFolderForAll)
        return AsFolder(FolderPart(NormalizeSeparators(drawingPath_)));
    return AsFolder(convertTo == kConvertToSheet ? settings_.SheetFilePath : settings_.PartFilePath);
}

CProcParmEntry* CCadConvertModel::Entry(int index) const
{
    // A negative index, such as the -1 of an empty material list, gives null without a search.
    // Callers have to test the result.
    const POSITION pos = index >= 0 ? config_.ProcessEntries.FindIndex(index) : nullptr;
    return pos ? config_.ProcessEntries.GetAt(pos) : nullptr;
}

void CCadConvertModel::Init(const std::vector<CString>& strokeFonts)
{
    // The fonts are stored first because FontIndex is looked up in them below, and FontChoices
    // lists them later.
    fonts_ = strokeFonts;
    const std::vector<CString> items = MaterialChoices();
    MaterialIndex = -1;
    const CString& stored = Settings.MaterialProcess;
    // The stored text needs to match only the start of an item, without case: "ms 1.0" finds "MS
    // 1.000 cut". The first such item wins, so a short text can match several, and an empty one
    // matches none.
    for (size_t i = 0; i < items.size() && MaterialIndex < 0; ++i)
        if (!stored.IsEmpty() && items[i].GetLength() >= stored.GetLength() &&
            items[i].Left(stored.GetLength()).EqualsNoCase(stored))
            MaterialIndex = int(i);
    // Without a match the first entry is taken, and its text replaces the stored one. With no
    // entries at all the index stays -1 and the properties keep their defaults.
    if (MaterialIndex < 0 && !items.empty()) {
        MaterialIndex = 0;
        Settings.MaterialProcess = items[0];
    }
    // The working properties are a copy, so edits reach the entry only through Commit.
    if (const CProcParmEntry* entry = Entry(MaterialIndex); entry && entry->Props)
        Settings.Props.Copy(*entry->Props);
    // Index 0 stands for "Don't change font", so a font at position 2 of the list gets index 3. A
    // stored font that is not in the list leaves 0.
    FontIndex = 0;
    if (Settings.ChangeFont)
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].EqualsNoCase(Settings.Font))
                FontIndex = int(i) + 1;
}

CString CCadConvertModel::Caption() const { return CString(batch_ ? u"Cad Batch Convert" : u"Cad File Convert"); }

CString CCadConvertModel::OutputLabel() const { return CString(batch_ ? u"Output path:" : u"Output filename:"); }

std::vector<CString> CCadConvertModel::MaterialChoices() const
{
    std::vector<CString> items;
    // One item for each entry in the list's order, because the index chosen in the combo is passed
    // straight to Entry.
    for (int i = 0; i < config_.ProcessEntries.GetCount(); ++i)
        items.push_back(ProcessEntryText(config_, i));
    return items;
}

std::vector<CString> CCadConvertModel::FontChoices() const
{
    std::vector<CString> items{CString(u"Don't change font")};
    items.insert(items.end(), fonts_.begin(), fonts_.end());
    return items;
}

std::vector<CString> CCadConvertModel::TextProcessChoices() const
{
    return std::vector<CString>(std::begin(config_.ProcessNames), std::end(config_.ProcessNames));
}

// The rows hold addresses of this model's members, and their conditions capture `this`, so the
// model must outlive them and stay where it is. The choices are copied when the rows are made:
// call Init first, or the font list has only its fixed first item.
std::vector<CFormRow> CCadConvertModel::Rows()
{
    const auto part = [this] { return IsPart(); };
    const auto textShown = [this] { return TextShown(); };
    const auto textEnabled = [this] { return TextOptionsEnabled(); };
    return {
        CFormRow{.Id = kOutput,
                 .Label = OutputLabel(),
                 .Kind = FormKind::Text,
                 .Member = &OutputName,
                 .Group = kGroupOutput},
        CFormRow{.Id = kConvertTo,
                 .Label = CString(u"Convert to:"),
                 .Kind = FormKind::Combo,
                 .Member = &Settings.ConvertTo,
                 .Choices = {CString(u"Part"), CString(u"Sheet")},
                 .Group = kGroupSettings},
        CFormRow{.Id = kUnits,
                 .Label = CString(u"Drawing units:"),
                 .Kind = FormKind::Combo,
                 .Member = &Settings.Units,
                 .Choices = {CString(u"Metric"), CString(u"English")},
                 .Group = kGroupSettings},
        CFormRow{.Id = kEndpointTol,
                 .Label = CString(u"Endpoint tolerance:"),
                 .Member = &Settings.EndpointTol,
                 .Units = FormUnits::Length,
                 .Range = FormRange::Exact,
                 .Min = 0.001,
                 .Max = 1.0,
                 .Group = kGroupSettings},
        CFormRow{.Id = kOpenPaths,
                 .Label = CString(u"Allow open paths"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.OpenPaths,
                 .Enabled = part,
                 .Group = kGroupSettings},
        CFormRow{.Id = kJoin,
                 .Label = CString(u"Join broken linear segments"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.Join,
                 .Group = kGroupSettings},
        CFormRow{.Id = kCleanup,
                 .Label = CString(u"Cleanup short lines and arcs"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.Cleanup,
                 .Group = kGroupSettings},
        CFormRow{.Id = kFeatAvoid,
                 .Label = CString(u"Use feature avoidance"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.FeatAvoid,
                 .Enabled = part,
                 .Group = kGroupSettings},
        CFormRow{.Id = kCloseDrawing,
                 .Label = CString(u"Close drawing file after conversion"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.CloseDrawing,
                 .Shown = [this] { return CloseDrawingShown(); },
                 .Group = kGroupSettings},
        CFormRow{.Id = kConvertText,
                 .Label = CString(u"Convert text"),
                 .Kind = FormKind::Check,
                 .Member = &Settings.ConvertText,
                 .Shown = textShown,
                 .Group = kGroupText},
        CFormRow{.Id = kFont,
                 .Label = CString(u"Font:"),
                 .Kind = FormKind::Combo,
                 .Member = &FontIndex,
                 .Choices = FontChoices(),
                 .Enabled = textEnabled,
                 .Shown = textShown,
                 .Group = kGroupText},
        CFormRow{.Id = kTextProcess,
                 .Label = CString(u"Process:"),
                 .Kind = FormKind::Combo,
                 .Member = &Settings.TextProcess,
                 .Choices = TextProcessChoices(),
                 .Enabled = textEnabled,
                 .Shown = textShown,
                 .Group = kGroupText},
        CFormRow{.Id = kMaterial,
                 .Label = CString(u"Material and process:"),
                 .Kind = FormKind::Combo,
                 .Member = &MaterialIndex,
                 .Choices = MaterialChoices(),
                 .Shown = part,
                 .Group = kGroupMaterial},
    };
}

// Turns the combo's index into the font settings. Commit does not call this, so it has to run
// before Commit for a newly chosen font to be stored.
void CCadConvertModel::TakeFont()
{
    // Index 0 and indexes past the list both mean no change of font; Settings.Font keeps its old
    // text.
    if (FontIndex <= 0 || size_t(FontIndex) > fonts_.size()) {
        Settings.ChangeFont = 0;
        return;
    }
    Settings.ChangeFont = 1;
    // Undoes the shift made by the fixed first item: index 3 is fonts_[2].
    Settings.Font = fonts_[size_t(FontIndex - 1)];
}

void CCadConvertModel::ConvertToChanged()
{
    const CString folder = OutputFolder(Settings.ConvertTo);
    if (batch_) {
        OutputName = folder;
        return;
    }
    // Starts from the present output name rather than the drawing's, so a name the user typed is
    // kept. With "/sheets/" as the folder, "/parts/a.prt" becomes "/sheets/a.sht".
    OutputName = ProposedOutputName(OutputName, folder, Settings.ConvertTo);
}

void CCadConvertModel::MaterialChanged(int index)
{
    MaterialIndex = index;
    const std::vector<CString> items = MaterialChoices();
    // An index outside the list still goes into MaterialIndex, but the material text and the
    // properties stay as they were.
    if (index >= 0 && size_t(index) < items.size())
        Settings.MaterialProcess = items[size_t(index)];
    // Replaces the working properties with those of the new entry. An entry without properties
    // leaves the previous ones in place.
    if (const CProcParmEntry* entry = Entry(index); entry && entry->Props)
        Settings.Props.Copy(*entry->Props);
}

CCadConvertModel::CBrowse CCadConvertModel::Browse() const
{
    CBrowse b;
    // In a batch OutputName is itself the folder to start from, so no filter, extension or file
    // name is set.
    if (batch_) {
        b.Folder = true;
        b.StartFolder = OutputName;
        return b;
    }
    const bool sheet = Settings.ConvertTo == kConvertToSheet;
    b.Filter = CString(sheet ? u"Sheet Files (*.sht) |*.sht||" : u"Part Files (*.prt) |*.prt||");
    b.Extension = CString(sheet ? u".sht" : u".prt");
    b.Title = CString(sheet ? u"Save Sheet As" : u"Save Part As");
    const CString name = NormalizeSeparators(OutputName);
    // A bare name has no folder to start in, so StartFolder is left as it was made.
    if (name.Find(u'/') < 0) {
        b.Name = name;
    } else {
        b.StartFolder = FolderPart(name);
        b.Name = FileNamePart(name);
    }
    return b;
}

void CCadConvertModel::Browsed(const CString& chosen)
{
    // An empty choice keeps the present output name.
    if (chosen.IsEmpty())
        return;
    OutputName = batch_ ? AsFolder(chosen) : chosen;
}

void CCadConvertModel::Commit()
{
    // A sheet has no material choice, so the stored material and the process entries are left
    // alone.
    if (IsPart()) {
        settings_.CadMaterialProcess = Settings.MaterialProcess;
        if (CProcParmEntry* entry = Entry(MaterialIndex)) {
            // Comes before the copy, so that rows repeating the default process do not reach the
            // entry. It also takes them out of the working properties, so row pointers from
            // FillLayerRows must not be used for those rows afterwards.
            RemoveDefaultRows(Settings.Props);
            // An entry may have no properties yet; they are made here so that there is something
            // to copy into.
            if (!entry->Props)
                entry->Props = std::make_unique<CDefaultPartProps>(settings_);
            entry->Props->Copy(Settings.Props);
            // A file that could not be written is said; the drawing is converted all the same.
            if (!config_.SavePartProps())
                interaction_.ShowMessage(CString::Formatted(u"The part properties could not be written to %s.",
                                                            config_.PartPropsFilePath(config_.Name)),
                                         MessageKind::error);
        }
    }
    settings_.CadConversionType = Settings.ConvertTo;
    // A unit declared by the drawing belongs to that drawing only and does not replace the stored
    // choice.
    if (!DrawingDeclaresUnit)
        settings_.CadUnits = Settings.Units;
    settings_.CadEndpointTolerance = Settings.EndpointTol;
    settings_.CadOpenPaths = Settings.OpenPaths;
    settings_.CadRunFeatureAvoidance = Settings.FeatAvoid;
    settings_.CadCombineEntities = Settings.Join;
    settings_.CadCleanupEntities = Settings.Cleanup;
    settings_.CadCloseCadFile = Settings.CloseDrawing;
    // Without text in the drawing the text rows have nothing to say, so the stored text settings
    // are kept for later drawings.
    if (hasText_) {
        settings_.CadConvertText = Settings.ConvertText;
        settings_.CadChangeFont = Settings.ChangeFont;
        settings_.CadFont = Settings.Font;
        settings_.CadTextProcess = Settings.TextProcess;
    }
    const bool sheet = Settings.ConvertTo == kConvertToSheet;
    // Parts and sheets each have a stored folder, and only the one for the present conversion type
    // is changed.
    const auto storeFolder = [&](const CString& folder) {
        if (sheet)
            settings_.SheetFilePath = folder;
        else
            settings_.SetPartFilePath(folder, config_);
    };
    if (batch_) {
        // The folder may have been typed without its last separator, so it is put in form before
        // it is stored. A batch ends here because it has no single file name to give an extension.
        OutputName = AsFolder(OutputName);
        storeFolder(OutputName);
        return;
    }
    const CString folder = LeadingFolder(OutputName);
    // A name typed without a folder leaves the stored folder as it is.
    if (!folder.IsEmpty())
        storeFolder(folder);
    CString name = NormalizeSeparators(OutputName);
    const int dot = name.ReverseFind(u'.');
    // The dot counts only after the last separator. In "/jobs.v2/plate" it belongs to the folder,
    // so nothing is cut and the result is "/jobs.v2/plate.prt"; "/jobs/a.dxf" is cut and becomes
    // "/jobs/a.prt".
    if (dot >= 0 && dot > name.ReverseFind(u'/'))
        name = name.Left(dot);
    OutputName = name + CString(sheet ? u".sht" : u".prt");
}

std::vector<CString> LayerProcessChoices(const CConfigData& config)
{
    // The process names come first, so each item's index is its place in ProcessNames. The two
    // extra items follow at N and N + 1 for N names; putting anything before them would shift
    // those indexes.
    std::vector<CString> items(std::begin(config.ProcessNames), std::end(config.ProcessNames));
    items.emplace_back(u"Don't convert");
    items.emplace_back(u"Preprocessed");
    return items;
}

} // namespace tarnex::cad

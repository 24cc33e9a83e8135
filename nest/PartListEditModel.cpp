/*
 * Holds the state behind the add-parts dialog and turns its events into a preview. Begin must come
 * first: it sets the type, the material mode and the preview switch. OnFileNameChange and
 * OnPreviewClicked then pass a path to Load, which fills part_ or group_ and raises valid_.
 * PreviewPart and PreviewGroup test valid_ and type_, so at most one of them is non-null, and the
 * size, box, texts and drawing are all taken from that one. Finish writes the preview switch and
 * the folder back to the settings.
 */
#include "nest/PartListEditModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "platform/Path.h"
#include "platform/draw/DrawSurface.h"
#include "platform/draw/PreviewFit.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Units.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnex::nest {

namespace {

constexpr int kPreprocessedFeaturesText = 370;

const CLaserReg& SettingsOf(const CNestServices& services)
{
    static const CLaserReg defaults;
    return services.Settings ? *services.Settings : defaults;
}

const CConfigData& ConfigOf(const CNestServices& services)
{
    static const CConfigData defaults;
    return services.Config ? *services.Config : defaults;
}

// The same file, however the two paths name it.
bool SamePath(const CString& a, const CString& b)
{
    // Equal strings are settled without touching the file system.
    if (a == b)
        return true;
    std::error_code error;
    // Resolves links and dot segments, so "/parts/a/../b.prt" matches "/parts/b.prt" when a is a
    // plain folder; the weak form accepts a path whose tail does not exist.
    const auto canonicalA = std::filesystem::weakly_canonical(ToNative(a), error);
    const auto canonicalB = std::filesystem::weakly_canonical(ToNative(b), error);
    return !error && canonicalA == canonicalB;
}

bool HasExtension(const CString& path, const char16_t* extension)
{
    return ExtensionPart(path).EqualsNoCase(CString(extension));
}

} // namespace

CString PreviewSizeText(double width, double height, bool inches)
{
    // Width and height come in as inches. 10 by 5 gives "10.000 in. x 5.000 in." or "254.00 mm. x
    // 127.00 mm.".
    if (inches)
        return CString::Formatted(u"%3.3f in. x %3.3f in.", width, height);
    return CString::Formatted(u"%4.2f mm. x %4.2f mm.", width * kMmPerInch, height * kMmPerInch);
}

void FillPartPreviewTexts(const CPart& part, const CLaserReg& settings, CPreviewTexts& texts)
{
    texts.Material = part.Material;
    // Both SetupLines must hold at least kNoteCount entries. Unused notes are emptied rather than
    // skipped, so a reused `texts` shows nothing of an earlier part.
    for (int i = 0; i < CPreviewTexts::kNoteCount; ++i) {
        const CString& caption = settings.SetupLines[i];
        const CString& line = part.SetupLines[size_t(i)];
        if (!line.IsEmpty() || (settings.PrintBlankNotes != 0 && !caption.IsEmpty()))
            texts.Notes[size_t(i)] = caption + u' ' + line;
        else
            texts.Notes[size_t(i)].Empty();
    }
    texts.Extra = part.HasAuxFeatures() ? CString(std::string(StringTableText(kPreprocessedFeaturesText))) : CString();
}

CString FolderWithSeparator(const CString& path)
{
    // The later of the two separators wins, so mixed paths work: in "C:/jobs\a.prt" it is index 7,
    // and Left(8) keeps the separator.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash < 0 ? CString() : path.Left(slash + 1);
}

// The services are held by reference and must outlive the model. part_ gets an empty part here.
CPartListEditModel::CPartListEditModel(const CNestServices& services)
    : services_(services), part_(std::make_unique<CPart>(PartServicesOf(services)))
{}

// Defined here because the header only forward-declares CPart, and unique_ptr needs the complete
// type to delete it.
CPartListEditModel::~CPartListEditModel() = default;

CPartListEditModel::CStart CPartListEditModel::Begin(const CString& initialPath, FileType type, bool materialMode,
                                                     const CString& material, bool metric)
{
    type_ = type;
    materialMode_ = materialMode;
    material_ = material;
    metric_ = metric;
    valid_ = false;
    fillRemaining_ = false;
    // The material mode has no "Preview part" box: the preview is what shows the material.
    previewOn_ = materialMode || SettingsOf(services_).PartPreviewFlag != 0;
    CStart start;
    start.Folder = FolderWithSeparator(initialPath);
    if (start.Folder.IsEmpty())
        start.Folder = SettingsOf(services_).PartFilePath;
    start.FileName = initialPath;
    // Filter indexes count from 1; OnTypeChange maps 2 back to groups in the same way.
    start.FilterIndex = type == FileType::groups ? 2 : 1;
    start.SkipFirstChange = !initialPath.IsEmpty();
    // Load compares against this path, so reloading the starting file leaves the material passed
    // in above untouched.
    initialFile_ = initialPath;
    return start;
}

CString CPartListEditModel::CurrentFile(bool multiple, const CString& nameBoxText, const CString& folder,
                                        const CString& singlePath)
{
    if (!multiple)
        return singlePath;
    CString name = nameBoxText;
    // For "a.prt" "b.prt" the closing quote is at index 6 and Mid(1, 5) yields a.prt. Without a
    // closing quote the rest of the text is the name.
    if (name.GetLength() > 0 && name[0] == u'"') {
        const int close = name.Find(u'"', 1);
        name = close < 0 ? name.Mid(1) : name.Mid(1, close - 1);
    }
    // Also catches an empty pair of quotes, and makes the name[0] below valid. Load answers the
    // empty result with no preview.
    if (name.IsEmpty())
        return CString();
    // A name typed as a whole path stands for itself.
    if (name[0] == u'/')
        return name;
    return JoinPath(folder, name);
}

void CPartListEditModel::Load(const CString& file, bool checkExtension)
{
    // Cleared before anything can fail, so each early return below leaves the dialog without a
    // preview instead of with the previous file's.
    valid_ = false;
    if (file.IsEmpty() || !FileExists(file))
        return;
    if (type_ == FileType::groups) {
        if (checkExtension && !HasExtension(file, u".grp"))
            return;
        // group_ is reused in place, unlike the part below, so the previous members go first.
        // Whatever a failed load leaves in it stays hidden while valid_ is false.
        group_.Clear();
        if (group_.Load(file, services_).status != kStatusSuccess || !group_.Structured)
            return;
        valid_ = true;
        // A group's material is that of its first member; an empty group leaves the selection as
        // it was.
        if (materialMode_ && !IsInitialFile(file) && !group_.Parts.IsEmpty())
            TakeMaterial(group_.Parts.GetHead()->Material);
    } else {
        if (checkExtension && !HasExtension(file, u".prt"))
            return;
        // Loaded into a fresh object, so a failed load leaves part_ intact. A successful one
        // destroys the old part, and pointers obtained earlier from PreviewPart dangle.
        auto part = std::make_unique<CPart>(PartServicesOf(services_));
        if (!part->Load(file))
            return;
        part_ = std::move(part);
        valid_ = true;
        if (materialMode_ && !IsInitialFile(file))
            TakeMaterial(part_->Material);
    }
}

bool CPartListEditModel::IsInitialFile(const CString& file) const
{
    return !initialFile_.IsEmpty() && SamePath(file, initialFile_);
}

void CPartListEditModel::TakeMaterial(const CString& material)
{
    material_ = material;
    materialChanged_ = true;
}

bool CPartListEditModel::TakeMaterialChanged()
{
    // Reading resets the flag, so a second call returns false until TakeMaterial runs again.
    const bool changed = materialChanged_;
    materialChanged_ = false;
    return changed;
}

void CPartListEditModel::OnFileNameChange(const CString& currentFile)
{
    if (!previewOn_)
        return;
    // The step after this goes by the name, not by whether the load succeeded. Returning to the
    // starting file later therefore takes its material like any other file's.
    Load(currentFile, true);
    // Once another file was pointed at, the one given at the start brings its material too.
    if (!IsInitialFile(currentFile))
        initialFile_.Empty();
}

void CPartListEditModel::OnPreviewClicked(bool on, const CString& currentFile)
{
    previewOn_ = on;
    if (on)
        Load(currentFile, false);
    else
        valid_ = false;
}

void CPartListEditModel::OnTypeChange(int filterIndex)
{
    type_ = filterIndex == 2 ? FileType::groups : FileType::parts;
    // type_ selects between part_ and group_. Were valid_ kept after a part was loaded, a switch
    // to groups would expose a group_ that this file never filled.
    valid_ = false;
}

void CPartListEditModel::Finish(const std::vector<CString>& chosen)
{
    // SettingsOf would hand out constant defaults here; without real settings there is nowhere to
    // store anything.
    if (!services_.Settings)
        return;
    CLaserReg& settings = *services_.Settings;
    // Stored before the check on `chosen`, so the switch is remembered even when no file was
    // chosen.
    settings.PartPreviewFlag = previewOn_ ? 1 : 0;
    if (chosen.empty())
        return;
    // Every chosen file lies in the one folder the dialog showed; it is that folder that the next
    // run should open in, whether one file or several were chosen.
    const CString folder = FolderWithSeparator(chosen.front());
    // Leaves out both an empty folder and a bare "/", keeping the folder stored before.
    if (folder.GetLength() > 1)
        settings.SetPartFilePath(folder, ConfigOf(services_));
}

std::vector<CString> CPartListEditModel::MaterialChoices() const
{
    return ConfigOf(services_).MaterialChoices(material_);
}

void CPartListEditModel::PreviewSize(double& width, double& height) const
{
    width = height = 0;
    if (const CPart* part = PreviewPart()) {
        // A zero IgnoreLeadInPartSize asks the part for its size from extents; a nonzero one asks
        // for the other measure.
        const bool fromExtents = ConfigOf(services_).IgnoreLeadInPartSize == 0;
        width = part->GetSizeX(fromExtents);
        height = part->GetSizeY(fromExtents);
    } else if (const CGroup* group = PreviewGroup()) {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        group->GetExtents(minX, minY, maxX, maxY, services_);
        width = std::fabs(maxX - minX);
        height = std::fabs(maxY - minY);
    }
}

bool CPartListEditModel::PreviewBox(double& minX, double& minY, double& maxX, double& maxY) const
{
    minX = minY = maxX = maxY = 0;
    double width = 0, height = 0;
    PreviewSize(width, height);
    if (const CPart* part = PreviewPart()) {
        minX = part->MinX;
        minY = part->MinY;
    } else if (const CGroup* group = PreviewGroup()) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        group->GetExtents(x0, y0, x1, y1, services_);
        minX = std::min(x0, x1);
        minY = std::min(y0, y1);
    } else {
        return false;
    }
    // The far corner is the near one plus PreviewSize, so the box spans exactly the size that
    // Texts prints.
    maxX = minX + width;
    maxY = minY + height;
    return true;
}

uint32_t CPartListEditModel::PreviewColour(int selector) const
{
    return SettingsOf(services_).GetColor(CString(u"Part Preview"), CString(), selector);
}

void CPartListEditModel::DrawPreview(tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!PreviewBox(minX, minY, maxX, maxY))
        return;
    const uint32_t foreground = PreviewColour(1), background = PreviewColour(2);
    // Shifts the box's low corner onto the fit's offset: with minX -2 and OffsetX 1.5, x is 3.5,
    // and -2 + 3.5 gives 1.5.
    const double x = fit.OffsetX - minX, y = fit.OffsetY - minY;
    if (const CPart* part = PreviewPart()) {
        part->Draw(dc, fit.Scale, x, y, 0, foreground, background, 0, false, false);
        part->DrawGrainArrow(dc, fit.Scale, x, y, 0, part->Grain);
    } else if (const CGroup* group = PreviewGroup()) {
        group->Draw(dc, fit.Scale, x, y, foreground, background);
    }
}

CPreviewTexts CPartListEditModel::Texts() const
{
    CPreviewTexts texts;
    if (!valid_)
        return texts;
    double width = 0, height = 0;
    PreviewSize(width, height);
    // The flag is inverted because PreviewSizeText asks for inches while the model stores metric.
    texts.Size = PreviewSizeText(width, height, !metric_);
    if (const CPart* part = PreviewPart())
        FillPartPreviewTexts(*part, SettingsOf(services_), texts);
    return texts;
}

} // namespace tarnex::nest

/*
 * Serves the File Open dialog: it ties each filter type to an extension and a folder setting,
 * turns the chosen paths into files to open, and loads the selected file for a preview. The type
 * functions share the filter index, which counts from 1, and answer an index outside the table
 * with an empty string or no change. CFilePreview::Show clears the old preview and loads the new
 * object by its extension; PreviewBox and DrawPreview then work from the box and the object that
 * Show left behind. Settings and configuration come from the services, with default objects where
 * the services have none.
 */
#include "app/FilePreview.h"

#include "cad/CadFile.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "platform/Path.h"
#include "platform/draw/DrawSurface.h"
#include "platform/draw/PreviewFit.h"
#include "platform/Units.h"

#include <cmath>

namespace tarnex::app {

namespace {

// Sizes below this are no size at all.
constexpr double kLeastSize = 0.001;

// The folder settings that the file types share; several types map to one setting, so storing a
// folder for one of them changes it for the others as well.
enum class Folder { part, nest, cnc, library, leadIn };

// Runs parallel to the table in FileTypes: entry 0 belongs to filter index 1. A new type needs its
// entry at the same place in both tables and a higher kFileTypeCount.
constexpr std::array<Folder, kFileTypeCount> kFolders = {
    Folder::part,    // parts
    Folder::part,    // groups
    Folder::nest,    // nests
    Folder::cnc,     // NC programs
    Folder::library, // process libraries
    Folder::leadIn,  // custom lead-ins
    Folder::leadIn,  // custom lead-outs
    Folder::cnc,     // reports
    Folder::nest,    // grid nests
    Folder::nest,    // fixture nests
};

bool IsType(int filterIndex) { return filterIndex >= 1 && filterIndex <= kFileTypeCount; }

// The fallback is static because a reference to it is returned; it is built once and shared by
// every caller without settings of its own.
const CLaserReg& SettingsOf(const nest::CNestServices& services)
{
    static const CLaserReg defaults;
    return services.Settings ? *services.Settings : defaults;
}

const CConfigData& ConfigOf(const nest::CNestServices& services)
{
    static const CConfigData defaults;
    return services.Config ? *services.Config : defaults;
}

} // namespace

const std::array<CFileTypeInfo, kFileTypeCount>& FileTypes()
{
    static const std::array<CFileTypeInfo, kFileTypeCount> types = {{
        {u"Part Files (*.prt)", u".prt"},
        {u"Group Files (*.grp)", u".grp"},
        {u"Nest Files (*.nst)", u".nst"},
        {u"Program Files (*.cnc)", u".cnc"},
        {u"Process Libs (*.lib)", u".lib"},
        {u"Custom Lead In Files (*.ldn)", u".ldn"},
        {u"Custom Lead Out Files (*.ldt)", u".ldt"},
        {u"Report Files (*.rpt)", u".rpt"},
        {u"Grid Nest Files (*.grd)", u".grd"},
        {u"Fixture Nest Files (*.fxt)", u".fxt"},
    }};
    return types;
}

CString DefaultExtensionOfType(int filterIndex)
{
    return IsType(filterIndex) ? CString(FileTypes()[size_t(filterIndex - 1)].Extension) : CString();
}

CString FolderOfType(const CLaserReg& settings, int filterIndex)
{
    if (!IsType(filterIndex))
        return CString();
    switch (kFolders[size_t(filterIndex - 1)]) {
    case Folder::part:
        return settings.PartFilePath;
    case Folder::nest:
        return settings.NestFilePath;
    case Folder::cnc:
        return settings.CncFilePath;
    case Folder::library:
        return settings.LibraryFilePath;
    case Folder::leadIn:
        return settings.LeadInPath;
    }
    // Reached only by a value outside the enum, since each of its folders returns above.
    return CString();
}

void StoreFolderOfType(CLaserReg& settings, const CConfigData& config, int filterIndex, const CString& folder)
{
    if (!IsType(filterIndex))
        return;
    switch (kFolders[size_t(filterIndex - 1)]) {
    case Folder::part:
        settings.SetPartFilePath(folder, config);
        break;
    case Folder::nest:
        settings.SetNestFilePath(folder, config);
        break;
    case Folder::cnc:
        settings.SetCncFilePath(folder, config);
        break;
    // The library and lead folders are no part of the one-folder rule.
    case Folder::library:
        settings.LibraryFilePath = folder;
        break;
    case Folder::leadIn:
        settings.LeadInPath = folder;
        break;
    }
}

// Completes the paths and decides how each one opens. With filter index 3, "plate" becomes
// "plate.nst", while "plate.prt" keeps its own extension whatever the filter says. An index that
// is no type adds nothing.
std::vector<CChosenFile> ChosenFiles(const std::vector<CString>& paths, int filterIndex)
{
    std::vector<CChosenFile> chosen;
    for (const CString& given : paths) {
        CChosenFile file;
        file.Path = given;
        if (ExtensionPart(given).IsEmpty())
            file.Path += DefaultExtensionOfType(filterIndex);
        // Tested on the completed path, after the default extension has been added.
        file.How = ExtensionPart(file.Path).EqualsNoCase(CString(u".pdf")) ? CChosenFile::Action::shell
                                                                           : CChosenFile::Action::document;
        chosen.push_back(std::move(file));
    }
    return chosen;
}

void RememberFileOpen(CLaserReg& settings, const CConfigData& config, int filterIndex, bool previewOn,
                      const CString& firstPath)
{
    settings.LastFileType = filterIndex;
    settings.PartPreviewFlag = previewOn ? 1 : 0;
    // A first path that yields no folder leaves the stored folder as it was; the file type and the
    // preview flag are saved either way.
    const CString folder = nest::FolderWithSeparator(firstPath);
    if (!folder.IsEmpty())
        StoreFolderOfType(settings, config, filterIndex, folder);
}

CFilePreview::Kind CFilePreview::KindOfFile(const CString& path)
{
    const CString ext = ExtensionPart(path);
    if (ext.EqualsNoCase(CString(u".prt")))
        return Kind::part;
    if (ext.EqualsNoCase(CString(u".grp")))
        return Kind::group;
    if (ext.EqualsNoCase(CString(u".dxf")) || ext.EqualsNoCase(CString(u".dwg")) || ext.EqualsNoCase(CString(u".igs")))
        return Kind::drawing;
    if (ext.EqualsNoCase(CString(u".nst")))
        return Kind::nest;
    return Kind::none;
}

CFilePreview::CFilePreview(const nest::CNestServices& services) : services_(services) {}

// Defined here and not in the header because the unique_ptr members need the complete types of
// what they delete, and the header only declares those classes.
CFilePreview::~CFilePreview() = default;

// Puts every field back to the empty state. Show relies on this: its early returns leave the
// preview as Clear made it, and at most one of part_, group_ and drawing_ is set at a time.
void CFilePreview::Clear()
{
    kind_ = Kind::none;
    minX_ = minY_ = width_ = height_ = 0;
    texts_ = nest::CPreviewTexts();
    part_.reset();
    group_.reset();
    drawing_.reset();
    picture_.reset();
}

// Loads into a local object first and hands it to the member, together with kind_, only once
// loading has succeeded. A load that fails therefore returns with kind_ still none and no
// half-read object kept.
void CFilePreview::Show(const CString& path, bool previewOn, bool inches)
{
    Clear();
    if (!previewOn || path.IsEmpty() || !FileExists(path))
        return;
    const CConfigData& config = ConfigOf(services_);
    const CLaserReg& settings = SettingsOf(services_);
    double unitInches = 1; // inches per drawing unit
    switch (KindOfFile(path)) {
    case Kind::none:
        return;
    case Kind::part: {
        auto part = std::make_unique<CPart>(nest::PartServicesOf(services_));
        if (!part->Load(path))
            return;
        // The configuration flag chooses how the part is measured: with IgnoreLeadInPartSize at 0
        // the size functions are passed true.
        const bool fromExtents = config.IgnoreLeadInPartSize == 0;
        width_ = part->GetSizeX(fromExtents);
        height_ = part->GetSizeY(fromExtents);
        minX_ = part->MinX;
        minY_ = part->MinY;
        nest::FillPartPreviewTexts(*part, settings, texts_);
        part_ = std::move(part);
        kind_ = Kind::part;
        break;
    }
    case Kind::group: {
        auto group = std::make_unique<CGroup>();
        group->Load(path, services_);
        // A group none of whose members loaded has nothing to show.
        if (group->Parts.IsEmpty())
            return;
        // GetExtents fills floats, so the results are taken into locals and then widened into the
        // double members.
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        group->GetExtents(minX, minY, maxX, maxY, services_);
        minX_ = minX;
        minY_ = minY;
        width_ = std::fabs(maxX - minX);
        height_ = std::fabs(maxY - minY);
        texts_.Material = CString::Formatted(u"%i parts", group->GetPartCount());
        group_ = std::move(group);
        kind_ = Kind::group;
        break;
    }
    case Kind::drawing: {
        auto drawing = std::make_unique<CCadFile>();
        const CadReadOptions options = CadReadOptions::From(config, settings);
        const bool iges = ExtensionPart(path).EqualsNoCase(CString(u".igs"));
        // The file extension picks the reader, and only the DXF and DWG reader takes the options.
        // A drawing that reads but holds no entities counts as nothing to show.
        if (!(iges ? drawing->ReadIges(path) : drawing->ReadDxfDwg(path, options)) || drawing->Entities.IsEmpty())
            return;
        // A drawing in millimetres is measured in inches like everything else.
        unitInches = drawing->Inch ? 1.0 : 1.0 / kMmPerInch;
        minX_ = drawing->MinX;
        minY_ = drawing->MinY;
        width_ = drawing->Width;
        height_ = drawing->Height;
        drawing_ = std::move(drawing);
        kind_ = Kind::drawing;
        break;
    }
    case Kind::nest: {
        // The nest itself is local and gone after this case; only its texts, its size and the
        // picture filled during Load are kept.
        CNest nest(services_);
        auto picture = std::make_unique<CPartImage>();
        if (!nest.Load(path, true, picture.get()))
            return;
        texts_.Material = nest.Material;
        texts_.Extra = CString::Formatted(u"%i layouts", nest.LayoutList.GetCount());
        texts_.Notes[0] = CString::Formatted(u"%i sheets", nest.GetTotalSheetCount());
        // GetHead needs a list that is not empty. The size shown is the sheet of the first layout;
        // without layouts width and height stay 0 and no size text is made.
        if (!nest.LayoutList.IsEmpty()) {
            width_ = nest.LayoutList.GetHead()->SheetLength;
            height_ = nest.LayoutList.GetHead()->SheetWidth;
        }
        // An empty picture is dropped, so Picture() answers null and the caller has a single test
        // to make.
        if (!picture->IsEmpty())
            picture_ = std::move(picture);
        kind_ = Kind::nest;
        break;
    }
    }
    // The members keep the drawing's own units, and only the text is converted: a drawing 254 mm
    // wide is passed on as 10 inches. Both sides must exceed the least size, so a flat or empty
    // object gets no size text.
    if (width_ * unitInches > kLeastSize && height_ * unitInches > kLeastSize)
        texts_.Size = nest::PreviewSizeText(width_ * unitInches, height_ * unitInches, inches);
}

// The four values are filled in even when the answer is false, so the caller must go by the result
// and not by the box.
bool CFilePreview::PreviewBox(double& minX, double& minY, double& maxX, double& maxY) const
{
    minX = minX_;
    minY = minY_;
    maxX = minX_ + width_;
    maxY = minY_ + height_;
    return kind_ == Kind::part || kind_ == Kind::group || kind_ == Kind::drawing;
}

uint32_t CFilePreview::PreviewColour(int selector) const
{
    // The drawing colours' item is named with two blanks.
    const CString item(kind_ == Kind::drawing ? u"CAD  Files" : u"Part Preview");
    return SettingsOf(services_).GetColor(item, CString(), selector);
}

void CFilePreview::DrawPreview(tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const
{
    const uint32_t foreground = PreviewColour(1), background = PreviewColour(2);
    // Subtracting the object's minimum takes out its own position: with minX_ at 5 and OffsetX at
    // 2, x is -3. The minimum has to be the one PreviewBox gave for the fit, so Show must not run
    // between the two calls.
    const double x = fit.OffsetX - minX_, y = fit.OffsetY - minY_;
    // With a nest or no preview all three pointers are null and nothing is drawn.
    if (part_) {
        part_->Draw(dc, fit.Scale, x, y, 0, foreground, background, 0, false, false);
        part_->DrawGrainArrow(dc, fit.Scale, x, y, 0, part_->Grain);
    } else if (group_) {
        group_->Draw(dc, fit.Scale, x, y, foreground, background);
    } else if (drawing_) {
        // The two colours fetched above are not passed on here, unlike for a part or a group.
        drawing_->DrawEntities(dc, fit.Scale, x, y);
    }
}

} // namespace tarnex::app

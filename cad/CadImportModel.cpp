/*
 * Works out what an import dialog needs from plain values, through static methods that share no
 * state. The filter index picks a default extension, while the preview's reader is picked from the
 * path alone, so the two can differ. ReadPreview empties and fills the drawing, and its result is
 * what SizeText takes as `loaded`. Remember then writes the choices back to the settings.
 */
#include "cad/CadImportModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Path.h"

namespace tarnex::cad {

CString CCadImportModel::Filter()
{
    return CString(u"DXF Files (*.dxf)|*.dxf|DWG Files (*.dwg)|*.dwg|IGES Files (*.igs)|*.igs|All Drawing Files "
                   u"(*.dxf; *.dwg, *.igs) |*.dxf;*.dwg;*.igs||");
}

CString CCadImportModel::DefaultExtension(int filterIndex)
{
    switch (filterIndex) {
    case kFilterDxf:
        return CString(u"dxf");
    case kFilterDwg:
        return CString(u"dwg");
    case kFilterIges:
        return CString(u"igs");
    default:
        return {};
    }
}

CCadImportModel::Reader CCadImportModel::PreviewReader(const CString& path)
{
    // The four characters are the dot and three letters, so "part.iges" ends in "iges" and gets no
    // reader.
    if (path.GetLength() < 4)
        return Reader::none;
    const CString end = path.Right(4);
    if (end.EqualsNoCase(CString(u".igs")))
        return Reader::iges;
    if (end.EqualsNoCase(CString(u".dxf")) || end.EqualsNoCase(CString(u".dwg")))
        return Reader::dxf;
    return Reader::none;
}

bool CCadImportModel::ReadPreview(CCadFile& drawing, const CString& path, const CadReadOptions& options,
                                  bool inchDisplay)
{
    // Emptied before the path is checked, so a refused file does not leave the previous drawing in
    // place.
    drawing.ClearLists();
    drawing.ResetExtents();
    // Set before the read, because a unit declared in a DXF replaces it.
    drawing.Inch = inchDisplay ? 1 : 0;
    const Reader reader = PreviewReader(path);
    if (reader == Reader::none || !FileExists(path))
        return false;
    const CadReadResult read = reader == Reader::iges ? drawing.ReadIges(path) : drawing.ReadDxfDwg(path, options);
    if (!read) {
        drawing.ClearLists();
        drawing.ResetExtents();
    }
    return bool(read);
}

CString CCadImportModel::SizeText(const CCadFile& drawing, bool loaded)
{
    if (!loaded)
        return {};
    const double w = drawing.MaxX - drawing.MinX, h = drawing.MaxY - drawing.MinY;
    const double aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
    return drawing.Inch ? CString::Formatted(u"%3.3f in. x %3.3f in.", aw, ah)
                        : CString::Formatted(u"%4.2f mm. x %4.2f mm.", aw, ah);
}

void CCadImportModel::Remember(CLaserReg& settings, const CConfigData& config, bool preview, int filterIndex,
                               const std::vector<CString>& files)
{
    settings.PartPreviewFlag = preview ? 1 : 0;
    if (filterIndex >= 1)
        settings.LastCadType = filterIndex;
    if (files.empty())
        return;
    const CString first = NormalizeSeparators(files.front());
    const int slash = first.ReverseFind(u'/');
    // "C:/parts/a.dxf" has its last slash at 8 and keeps "C:/parts/"; no slash (-1) or only a
    // leading one (0) leaves the stored folder alone.
    if (slash > 0)
        settings.SetCadFilePath(first.Left(slash + 1), config);
}

} // namespace tarnex::cad

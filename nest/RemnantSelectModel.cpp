/*
 * Holds the state behind a remnant picker: whether the preview is on, and the last sheet read for
 * it. OnFileNameChange does the reading and SetPreviewOn goes through it when switching on, so
 * SizeText reports on one shared result. Without settings the preview starts off and Finish stores
 * nothing. The services are held by reference and must outlive the model.
 */
#include "nest/RemnantSelectModel.h"

#include "config/LaserReg.h"
#include "nest/NestServices.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>

namespace tarnex::nest {

namespace {

constexpr double kMillimetres = 25.4;

} // namespace

CRemnantSelectModel::CRemnantSelectModel(const CNestServices& services, bool metric)
    : services_(services), metric_(metric), sheet_(std::make_unique<CSheet>())
{
    previewOn_ = services_.Settings && services_.Settings->SheetPreviewFlag != 0;
}

void CRemnantSelectModel::SetPreviewOn(bool on, const CString& current)
{
    previewOn_ = on;
    if (on)
        OnFileNameChange(current);
    else
        loaded_ = false;
}

void CRemnantSelectModel::OnFileNameChange(const CString& path)
{
    if (!previewOn_)
        return;
    // A new sheet replaces the old one before the read, so extents of the previous file cannot
    // linger when this read fails. A reference taken earlier from Sheet() ends here.
    sheet_ = std::make_unique<CSheet>();
    loaded_ =
        !path.IsEmpty() && FileExists(path) && sheet_->Load(path, PartServicesOf(services_)).status == kStatusSuccess;
}

CString CRemnantSelectModel::SizeText() const
{
    if (!previewOn_ || !loaded_)
        return {};
    const double w = double(sheet_->MaxX) - sheet_->MinX, h = double(sheet_->MaxY) - sheet_->MinY;
    if (metric_)
        return CString::Formatted(u"%4.2f mm. x %4.2f mm.", w * kMillimetres, h * kMillimetres);
    return CString::Formatted(u"%3.3f in. x %3.3f in.", w, h);
}

CString CRemnantSelectModel::StartFolder() const
{
    return services_.Settings ? services_.Settings->SheetFilePath : CString();
}

void CRemnantSelectModel::Finish(const CString& chosen)
{
    if (!services_.Settings)
        return;
    services_.Settings->SheetPreviewFlag = previewOn_ ? 1 : 0;
    // A bare name keeps the folder there was; the folder is kept with its separator, as the
    // other file folders are.
    const int slash = std::max(chosen.ReverseFind(u'/'), chosen.ReverseFind(u'\\'));
    // For "S/a.xml" the last separator is at index 1, and Left(2) keeps "S/".
    if (slash > 0)
        services_.Settings->SheetFilePath = chosen.Left(slash + 1);
}

uint32_t CRemnantSelectModel::PreviewColour(int selector) const
{
    return services_.Settings ? services_.Settings->GetColor(CString(u"Part Preview"), CString(), selector) : 0;
}

} // namespace tarnex::nest

// The part file: its XML form, loading, saving and the thumbnail.

#include "common/XmlDoc.h"
#include "part/AppXmlDocument.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "part/PartServices.h"
#include "part/PartXml.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The version every saved part carries.
constexpr int32_t kPartFileVersion = 18;
// Only this many leading bytes decide whether a file is XML.
constexpr size_t kSniffBytes = 10;
// Thumbnail: larger side, margin and drawing colour (a colour reference: blue 255, green 128).
constexpr int kThumbnailSize = 200;
constexpr int kThumbnailMargin = 3;
// Blue sits in the high byte and red in the low one: 0xFF8000 is blue 0xFF = 255, green 0x80 =
// 128, red 0. Read in the red-first order of web colours it would be orange.
constexpr uint32_t kThumbnailColour = 0xFF8000;

// The Version attribute of the document's part, -1 without one.
int FileVersion(CXmlDoc& doc)
{
    int32_t version = -1;
    // Reading may have left the position deep in the document: CPart::ReadXml returns false from
    // inside Part without stepping out again. Going back to the root makes the result independent
    // of where the read stopped.
    doc.ResetPos();
    doc.FindElem();
    if (doc.FindChildElem(u"Part"))
        doc.GetChildAttribInt(u"Version", version);
    return version;
}

} // namespace

// Adds Part below the current element and steps back out at the end, so the caller must already
// stand on the parent and finds itself there again. Names here must match those in ReadXml, which
// is the other half of the format.
void CPart::WriteXml(CXmlDoc& xml) const
{
    using namespace tarnex::part;
    xml.AddChildElem(u"Part");
    xml.IntoElem();
    // The constant is written, not the Version member, so a part read with another version is
    // stored as 18 while the member keeps what was read.
    xml.SetAttribInt(u"Version", kPartFileVersion);
    xml.SetAttrib(u"CadFile", CadFile);
    xml.SetAttribTime(u"CadDate", CadDate);
    xml.SetAttrib(u"Material", Material);
    xml.SetAttrib(u"Grain", CAppXmlDocument::GrainText(Grain));
    xml.SetAttribInt(u"Mirror", Mirror);
    xml.SetAttribInt(u"CommonLine", CommonLine);
    xml.SetAttribInt(u"AutoPair", AutoPair);
    // The file holds the rotation value from the table, not its index. An index outside the table,
    // such as -1, is written as entry 0 instead of reading past the array.
    const int index = (RotationIndex >= 0 && RotationIndex < int(kRotations.size())) ? RotationIndex : 0;
    xml.SetAttribInt(u"Rotation", kRotations[size_t(index)]);
    SetFloat(xml, u"ArcTol", ArcTol);
    xml.SetAttribInt(u"BlendMode", BlendMode);
    xml.SetAttribInt(u"G123S", G123S);
    xml.SetAttribInt(u"G123A", G123A);
    xml.SetAttribInt(u"ESUseAngle", ESUseAngle);
    xml.SetAttribInt(u"ESAngle", ESAngle);
    xml.SetAttribInt(u"CRAngle", CRAngle);
    SetFloat(xml, u"CRRadius", CRRadius);
    SetFloat(xml, u"CRLength", CRLength);
    xml.SetAttribInt(u"M38", M38);
    SetFloat(xml, u"CLRadius", CLRadius);
    xml.SetAttribInt(u"CLAngle", CLAngle);
    xml.SetAttribInt(u"SelfIntersect", SelfIntersect);
    xml.SetAttribInt(u"Location1", Location1);
    xml.SetAttribInt(u"LocHole1", LocHole1);
    SetFloat(xml, u"LocCenter1X", LocCenter1X);
    SetFloat(xml, u"LocCenter1Y", LocCenter1Y);
    SetFloat(xml, u"LocDiaArea1", LocDiaArea1);
    xml.SetAttribInt(u"Location2", Location2);
    xml.SetAttribInt(u"LocHole2", LocHole2);
    SetFloat(xml, u"LocCenter2X", LocCenter2X);
    SetFloat(xml, u"LocCenter2Y", LocCenter2Y);
    SetFloat(xml, u"LocDiaArea2", LocDiaArea2);
    SetFloat(xml, u"LocTolerance", LocTolerance);

    WriteXmlList(xml, u"Features", Features);
    xml.AddChildElem(u"Outline");
    if (Outline) {
        xml.IntoElem();
        Outline->WriteXml(xml);
        // Without this step the attributes from Area on would land on Outline instead of Part.
        xml.OutOfElem();
    }

    SetFloat(xml, u"Area", Area);
    xml.SetAttribInt(u"DoM67Dwell", DoM67Dwell);
    SetFloat(xml, u"M67Dwell", M67Dwell);
    // Attribute numbers start at 1 and keep the slot: with just SetupLines[2] filled, SetupLine3
    // is the one attribute written, so gaps between lines survive.
    for (int i = 0; i < kSetupLineCount; ++i)
        if (!SetupLines[size_t(i)].IsEmpty())
            xml.SetAttrib(CString::Formatted(u"SetupLine%i", i + 1), SetupLines[size_t(i)]);
    xml.SetAttribInt(u"PrecutEdge", PrecutEdge);
    SetFloat(xml, u"PrecutExtend", PrecutExtend);
    SetFloat(xml, u"PrecutOffset", PrecutOffset);
    SetFloat(xml, u"OffsetX", OffsetX);
    SetFloat(xml, u"OffsetY", OffsetY);
    SetFloat(xml, u"RawArea", RawArea);

    WriteXmlList(xml, u"PreProcessed", PreProcessed);
    WriteXmlList(xml, u"Ignore", Ignore);
    std::string thumbnail;
    MakeThumbnail(thumbnail);
    xml.AddChildElem(u"Bitmap", CString(thumbnail));
    xml.OutOfElem();
}

// Fills this object field by field, so a false return leaves it partly changed and the document
// position possibly still inside Part. Callers that must not lose their data read into a spare
// part, as Load does. A given image is released first, even when the read then fails.
bool CPart::ReadXml(CXmlDoc& xml, CPartImage* image)
{
    if (image)
        image->Release();
    if (!xml.FindChildElem(u"Part"))
        return false;
    xml.IntoElem();
    xml.GetAttribInt(u"Version", Version);
    CadFile = xml.GetAttrib(u"CadFile");
    xml.GetAttribTime(u"CadDate", CadDate);
    Material = xml.GetAttrib(u"Material");
    Grain = CAppXmlDocument::GrainFromText(xml.GetAttrib(u"Grain"));
    xml.GetAttribInt(u"Mirror", Mirror);
    xml.GetAttribInt(u"CommonLine", CommonLine);
    xml.GetAttribInt(u"AutoPair", AutoPair);
    // RotationIndex is derived from the stored value, the reverse of the table lookup in WriteXml.
    // A negative lookup result becomes index 0, and without the attribute the index is left alone.
    if (xml.GetAttribInt(u"Rotation", Rotation))
        RotationIndex = std::max(RotationIndexOf(Rotation), 0);
    xml.GetAttribFloat(u"ArcTol", ArcTol);
    // Applied straight after reading, so the features and outline read below already meet the
    // raised tolerance.
    ArcTol = tarnex::part::ApplyArcToleranceFloor(Services(), ArcTol);
    xml.GetAttribInt(u"BlendMode", BlendMode);
    xml.GetAttribInt(u"G123S", G123S);
    xml.GetAttribInt(u"G123A", G123A);
    xml.GetAttribInt(u"ESUseAngle", ESUseAngle);
    xml.GetAttribInt(u"ESAngle", ESAngle);
    xml.GetAttribInt(u"CRAngle", CRAngle);
    xml.GetAttribFloat(u"CRRadius", CRRadius);
    xml.GetAttribFloat(u"CRLength", CRLength);
    xml.GetAttribInt(u"M38", M38);
    xml.GetAttribFloat(u"CLRadius", CLRadius);
    xml.GetAttribInt(u"CLAngle", CLAngle);
    xml.GetAttribInt(u"SelfIntersect", SelfIntersect);
    xml.GetAttribInt(u"Location1", Location1);
    xml.GetAttribInt(u"LocHole1", LocHole1);
    xml.GetAttribFloat(u"LocCenter1X", LocCenter1X);
    xml.GetAttribFloat(u"LocCenter1Y", LocCenter1Y);
    xml.GetAttribFloat(u"LocDiaArea1", LocDiaArea1);
    xml.GetAttribInt(u"Location2", Location2);
    xml.GetAttribInt(u"LocHole2", LocHole2);
    xml.GetAttribFloat(u"LocCenter2X", LocCenter2X);
    xml.GetAttribFloat(u"LocCenter2Y", LocCenter2Y);
    xml.GetAttribFloat(u"LocDiaArea2", LocDiaArea2);
    xml.GetAttribFloat(u"LocTolerance", LocTolerance);

    using tarnex::part::ReadXmlList;
    ReadXmlList(xml, u"Features", Features, Services());
    // Reading the features moves the child position; the search for Outline has to start again
    // from the first child.
    xml.ResetChildPos();
    if (!xml.FindChildElem(u"Outline"))
        return false;
    xml.IntoElem();
    Outline = std::make_unique<CPartFeature>();
    // The result is kept rather than returned at once, because the position must leave Outline
    // before the remaining Part attributes are read. An Outline element without a Feature child
    // fails here just as a missing element does above.
    const bool outlineRead = Outline->ReadXml(xml, Services());
    xml.OutOfElem();
    if (!outlineRead)
        return false;

    xml.GetAttribDouble(u"Area", Area);
    xml.GetAttribInt(u"DoM67Dwell", DoM67Dwell);
    xml.GetAttribFloat(u"M67Dwell", M67Dwell);
    for (int i = 0; i < kSetupLineCount; ++i)
        SetupLines[size_t(i)] = xml.GetAttrib(CString::Formatted(u"SetupLine%i", i + 1));
    xml.GetAttribInt(u"PrecutEdge", PrecutEdge);
    xml.GetAttribFloat(u"PrecutExtend", PrecutExtend);
    xml.GetAttribFloat(u"PrecutOffset", PrecutOffset);
    xml.GetAttribFloat(u"OffsetX", OffsetX);
    xml.GetAttribFloat(u"OffsetY", OffsetY);
    xml.GetAttribDouble(u"RawArea", RawArea);

    xml.ResetChildPos();
    ReadXmlList(xml, u"PreProcessed", PreProcessed, Services());
    ReadXmlList(xml, u"Ignore", Ignore, Services());
    // Needs the outline, so it comes after that has been read. The archive branch of Load makes
    // this call itself.
    UpdateSizeFromOutline();
    // The picture is decoded on request. A file without a Bitmap element still reads successfully
    // and leaves the image released.
    if (image) {
        xml.ResetChildPos();
        if (xml.FindChildElem(u"Bitmap")) {
            xml.IntoElem();
            ImageFromBase64(*image, xml.GetData().ToUtf8());
            xml.OutOfElem();
        }
    }
    xml.OutOfElem();
    return true;
}

// Reads the file into memory once, chooses the archive or XML form from its first bytes, fills a
// spare part and swaps it in on success. On failure this part and the caller's image stay as they
// were, and the result carries the status with whatever version, offset or detail is known.
tarnex::CFileResult CPart::Load(const CString& path, bool skipLeadRefresh, CPartImage* image)
{
    tarnex::CFileResult result;
    std::string bytes;
    if (tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok) {
        result.status = kPartFileCannotOpen;
        return result;
    }
    // The part is read aside and taken over only when the whole file was read, so a failed load
    // never leaves a half-read part that could be saved over the original.
    CPart read(Services());
    CPartImage loaded;
    // Takes the part read over, with the path it was read from.
    auto takeOver = [&] {
        read.FileName = path;
        // The former contents move into the spare part and are destroyed with it when Load
        // returns. Custom leads are reloaded after this, on the object the caller keeps.
        Swap(read);
        if (image)
            *image = std::move(loaded);
        if (!skipLeadRefresh)
            if (tarnex::part::ICustomLeads* leads = Services().CustomLeads)
                leads->ReloadCustomLeads(*this);
    };
    // The mark may start anywhere from byte 0 to 5, so a three-byte UTF-8 byte order mark before
    // it does no harm: the mark then fills bytes 3 to 7. Shorter files simply give a shorter head,
    // and an empty one goes to the archive branch.
    const std::string_view head = std::string_view(bytes).substr(0, kSniffBytes);
    if (head.find("<?xml") == std::string_view::npos) {
        // The older archive form.
        try {
            CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            read.Serialize(ar);
            result.offset = static_cast<int64_t>(ar.Position());
        } catch (const CArchiveException& e) {
            result.status = kPartFileReadError;
            result.offset = static_cast<int64_t>(e.m_offset);
            // Holds whatever Serialize had set before it threw.
            result.version = read.Version;
            result.detail = CString(e.what());
            return result;
        }
        result.status = tarnex::kStatusSuccess;
        result.version = read.Version;
        read.IsXmlFile = 0;
        read.UpdateSizeFromOutline();
        takeOver(); // the archive form has no thumbnail
        return result;
    }
    read.IsXmlFile = 1;
    CAppXmlDocument doc;
    // A number the file holds as other text reads as the typed layer's rule has it ("010" is
    // octal 8, a length "abc" is 0), not as the new-part value.
    doc.SetScannedNumbers(true);
    result = doc.LoadBytes(bytes); // the bytes already read, not the file a second time
    if (!result) {
        // Replaces just the status; the other fields keep what LoadBytes reported.
        result.status = kPartFileReadError;
        return result;
    }
    const bool complete = read.ReadXml(doc, image ? &loaded : nullptr);
    // Taken before the completeness check so that a refused file still reports its version, or -1
    // when there is no Part.
    result.version = FileVersion(doc);
    if (!complete) {
        result.status = kPartFileReadError;
        result.detail = u"no Part element with an outline";
        return result;
    }
    // Even a structurally complete part can be refused here. The check stands before the
    // take-over, so a refusal leaves this part unchanged.
    if (doc.RefuseBadNumber(result, kPartFileReadError))
        return result;
    takeOver();
    return result;
}

// Stores the part's technology values in the settings as well as in the file. The two corner ramp
// angle values go to the settings alone, as WriteXml has no attribute for them. Settings and
// FileName are set before the write, so the returned status speaks for the file only.
int CPart::Save(const CString& path)
{
    tarnex::part::ISettingsAccess& s = Services().SettingsAccess();
    s.SetInt(u"PART Blend Mode", BlendMode);
    s.SetInt(u"PART G123 S-Value", G123S);
    s.SetInt(u"PART G123 A-Value", G123A);
    s.SetInt(u"PART Use Exact Stop Max Ang.", ESUseAngle);
    s.SetInt(u"PART Exact Stop Max Ang.", ESAngle);
    s.SetInt(u"PART Use Corner Ramp Max Ang.", CornerRampUseAngle);
    s.SetInt(u"PART Corner Ramp Max Ang.", CornerRampAngle);
    s.SetDouble(u"PART Corner Radius", CRRadius);
    s.SetInt(u"PART Corner Radius Angle", CRAngle);
    s.SetDouble(u"PART Corner Radius Length", CRLength);
    s.SetString(u"CAD Material", Material);
    s.SetInt(u"CAD Grain Direction", Grain);
    FileName = path;
    return WriteXmlDocument(path);
}

int CPart::WriteXmlDocument(const CString& path) const
{
    CAppXmlDocument doc(u"Document");
    doc.ResetPos();
    // Moves onto the Document root so that WriteXml adds Part as its child, the place where
    // FileVersion looks for it.
    doc.FindElem();
    WriteXml(doc);
    return doc.SaveFile(path) == CXmlDoc::saveOk ? tarnex::kStatusSuccess : kPartFileWriteError;
}

// Nothing here clears the string, so it should come in empty, as WriteXml passes it.
void CPart::MakeThumbnail(std::string& out) const
{
    // Without a picture the element stays empty, as it does when the encoding fails.
    if (const std::unique_ptr<CPartImage> image = RenderToImage(kThumbnailSize, kThumbnailMargin, kThumbnailColour))
        ImageToBase64Gif(*image, out);
}

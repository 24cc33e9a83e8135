/*
 * Loads, saves and converts a process library held as one record. The laser code decides the file
 * form, XML or archive, both for a file just read and for a converted one. Saving and converting
 * first call BeforeSave, which can stop them, and then share Write, which leaves its error text in
 * errorText_. The document's path and form change only after the file operation has succeeded.
 */
#include "process/editor/ProcPrmDocument.h"

#include "common/XmlDoc.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/LibraryStatus.h"

#include <filesystem>

namespace tarnex::process {

// Codes 15 and 17 are written as XML, every other code as an archive.
LibraryForm NewLibraryForm(int laserCode)
{
    return laserCode == 15 || laserCode == 17 ? LibraryForm::Xml : LibraryForm::Archive;
}

// Gives the laser code a library takes on when converted to a family. A family without a case, 6
// for example, keeps the old code.
int ConvertedLaserCode(int family, int oldCode)
{
    switch (family) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 8;
    case 4:
        return 13;
    case 5:
        return 14;
    case 7:
        return 3;
    default:
        return oldCode;
    }
}

CString LaserFamilyText(int family)
{
    switch (family) {
    case 1:
        return CString(u"Rofin-Sinar SM laser");
    case 2:
        return CString(u"Rofin-Sinar DC laser");
    case 3:
        return CString(u"Fanuc CO2 laser");
    case 4:
        return CString(u"PRC CO2 laser");
    case 5:
        return CString(u"IPG fiber laser");
    case 7:
        return CString(u"RV-10 laser system");
    default:
        return CString(u"     ?");
    }
}

CProcPrmDocument::CProcPrmDocument(const CConfigData& config, IInteraction& interaction)
    : CDocumentBase(kProcPrmTemplateId), interaction_(interaction), record_(config)
{}

int CProcPrmDocument::Load(const CString& path)
{
    // Reading goes into a copy, so a failed load or a declined configuration check leaves the open
    // record as it was.
    CProcPrmData read = record_;
    if (!read.LoadFile(path, errorText_)) {
        interaction_.ShowMessage(errorText_, MessageKind::warning);
        return kLibLoadError;
    }
    bool changed = false;
    if (!read.CheckAgainstConfiguration(path, changed, &interaction_))
        return kStatusDeclined;
    record_ = read;
    // The reader gives an XML library code 15 (17 for ".libx"); the archive forms hold neither.
    readForm_ = NewLibraryForm(record_.laserCode);
    errorText_.Empty();
    Loaded(path);
    // The check altered the record, so it no longer matches the file and has to count as modified.
    if (changed)
        SetModified(true);
    return kStatusSuccess;
}

// Writes the record without showing a message; on failure the reason is in errorText_. SaveFile
// fills that text itself, while the XML branch has to build it from the path and the open failure.
int CProcPrmDocument::Write(const CString& path, LibraryForm form)
{
    bool written = false;
    if (form == LibraryForm::Xml) {
        CXmlDoc doc(u"ProcessParameters");
        record_.BuildXml(doc);
        written = AtomicSaveFile(ToNative(path), doc.EncodeForFile());
        if (!written)
            errorText_ = CString(StringTableText(kLibWriteError)) + path + CString(u".\r\n") +
                         CString(StringTableText(OpenFailureReason(path, true)));
    } else {
        written = record_.SaveFile(path, errorText_);
    }
    if (!written)
        return kLibWriteError;
    errorText_.Empty();
    return kStatusSuccess;
}

int CProcPrmDocument::Save(const CString& path)
{
    // BeforeSave runs before the record is written, so changes it makes to the record reach the
    // file. An unset callback is skipped.
    if (BeforeSave && !BeforeSave())
        return kStatusDeclined;
    const int status = Write(path, Form());
    if (status == kStatusSuccess)
        Saved(path);
    return status;
}

int CProcPrmDocument::Convert(const CString& newPath, int newFamily)
{
    std::error_code ec;
    // An empty path is ruled out before the comparison. The error code keeps a missing file from
    // throwing, which is the usual case for a new name.
    const bool isOwnFile = !Path().IsEmpty() && std::filesystem::equivalent(ToNative(Path()), ToNative(newPath), ec);
    // The question is asked only for another existing file; converting a library onto itself needs
    // no consent.
    if (!isOwnFile && std::filesystem::exists(ToNative(newPath), ec)) {
        CString question(u"%1 already exists.\nDo you want to replace it?");
        question.Replace(CString(u"%1"), FileNamePart(NormalizeSeparators(newPath)));
        if (!interaction_.AskYesNo(question, false))
            return kStatusDeclined;
    }
    if (BeforeSave && !BeforeSave())
        return kStatusDeclined;
    const int oldCode = record_.laserCode;
    // The code must be set before Write, because it selects the form and is part of the record.
    // The old one is kept to undo this if writing fails.
    record_.laserCode = ConvertedLaserCode(newFamily, oldCode);
    // The families with a case all lead to archive codes. Only a family without one can stay XML,
    // by keeping code 15 or 17.
    const LibraryForm form = NewLibraryForm(record_.laserCode);
    const int status = Write(newPath, form);
    if (status != kStatusSuccess) {
        record_.laserCode = oldCode;
        interaction_.ShowMessage(errorText_, MessageKind::warning);
        return status;
    }
    // Reached only after a successful write, so a failed conversion keeps the former form and
    // path.
    readForm_ = form;
    Saved(newPath);
    Change(kChangeContents, -1, false);
    return kStatusSuccess;
}

// Several codes share an icon, such as 1 with 7 and 2 with 5. Codes without a case, including the
// XML codes 15 and 17, get the general one.
CString CProcPrmDocument::FrameIconName(int laserCode)
{
    const char16_t* name = u"tarnex-library-other";
    switch (laserCode) {
    case 1:
    case 7:
        name = u"tarnex-library-sm";
        break;
    case 2:
    case 5:
        name = u"tarnex-library-dc";
        break;
    case 3:
        name = u"tarnex-library-rv10";
        break;
    case 8:
    case 9:
    case 11:
        name = u"tarnex-library-fanuc";
        break;
    case 12:
        name = u"tarnex-library-rv10-fanuc";
        break;
    case 13:
        name = u"tarnex-library-prc";
        break;
    case 14:
        name = u"tarnex-library-fiber";
        break;
    default:
        break;
    }
    return CString(name);
}

} // namespace tarnex::process

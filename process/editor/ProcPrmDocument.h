#pragma once

#include "platform/Document.h"
#include "process/library/ProcPrmData.h"

#include <functional>
#include <optional>

namespace tarnex {
class IInteraction;
}

namespace tarnex::process {

// The process library window's template: its document string and file type.
inline constexpr int kProcPrmTemplateId = 151;

// The two forms a ".lib" file is kept in: the binary archive of its laser code, or XML.
enum class LibraryForm { Archive, Xml };

// The form a new library of the laser code is written in: XML for the codes whose controls read
// only that form (15 and 17), the archive form for every other code.
LibraryForm NewLibraryForm(int laserCode);

// The laser code a library converted for a laser family gets, or the old code for a family
// without one of its own.
int ConvertedLaserCode(int family, int oldCode);

// The document of one open process library: its record, the form the file came in and the
// name of the frame's icon, which follows the laser code.
class CProcPrmDocument : public CDocumentBase {
public:
    // The record starts with the configuration's defaults; questions and warnings go through the
    // interaction, which outlives the document.
    CProcPrmDocument(const CConfigData& config, IInteraction& interaction);

    CProcPrmData& Record() { return record_; }
    const CProcPrmData& Record() const { return record_; }
    // The form the file was read in; a new library's is the form of its laser code.
    IInteraction& Interaction() const { return interaction_; }
    LibraryForm Form() const { return readForm_.value_or(NewLibraryForm(record_.laserCode)); }

    // Reads the library and asks whether options this control lacks may be turned off. On a
    // damaged or missing file the error is shown as a warning and its id returned; a No to one of
    // the questions fails the opening too (kStatusDeclined). Either way the record stays as it
    // was. A record the questions changed opens modified.
    int Load(const CString& path) override;
    // Asks the window to put its pages into the record first (false: a page refused a value and
    // said so; nothing is written); then writes the form the file was read in, atomically. A
    // failure keeps the old file and the modified flag; its text is ErrorText (the window says
    // the failure's id with the path).
    int Save(const CString& path) override;
    std::function<bool()> BeforeSave;

    // Writes the library for another laser family under a new name, in the archive form of the
    // family's laser code. An existing file of that name is replaced only when the user agrees.
    // On a failed save, which is said as a warning, the document keeps its name, code and form.
    int Convert(const CString& newPath, int newFamily);

    // The name of the frame's icon for the record's laser code (an icon of data/icons/).
    static CString FrameIconName(int laserCode);
    CString FrameIconName() const { return FrameIconName(record_.laserCode); }

    // The text of the last failed load or save, as it was shown.
    const CString& ErrorText() const { return errorText_; }

private:
    int Write(const CString& path, LibraryForm form);

    IInteraction& interaction_;
    CProcPrmData record_;
    std::optional<LibraryForm> readForm_;
    CString errorText_;
};

// The id Load gives when the user declined to open a library without its options, and Save when
// a page refused a value; their messages were said already.
inline constexpr int kStatusDeclined = -1;

} // namespace tarnex::process

namespace tarnex::process {

// The text of a laser family in the conversion dialog, "     ?" for a family without one.
CString LaserFamilyText(int family);
// The families the conversion offers, in the order of its list.
inline constexpr int kConvertFamilies[] = {4, 5, 3, 2, 1, 7};

} // namespace tarnex::process

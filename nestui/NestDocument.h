#pragma once

#include "nest/Nest.h"
#include "platform/CString.h"
#include "platform/Document.h"

#include <functional>
#include <memory>
#include <vector>

class CPart;
class CPartEntry;

namespace tarnex::nestui {

// The nest window's template: its document string and file type.
inline constexpr int kNestTemplateId = 128;
// "Nest Files (*.nst) |*.nst||"
inline constexpr int kNestFilesFilterText = 297;
// "Part: %s uses material [%s] which does not match material for sheet [%s].\nContinue adding
// part to parts list?"
inline constexpr int kAskOtherMaterial = 657;

// The document of one nest job: the nest, read and written by the nest file's reader and writer.
// Every edit of the job ends in MarkNestChanged, which tells the windows whether the layouts are
// still the nest's result.
class CNestDocument : public CDocumentBase {
public:
    enum : int {
        kChangeNest = 1,      // an edit that keeps the layouts (processes text of the layout window)
        kChangeResult = 2,    // an edit after which the layouts are no longer the result
        kChangePartAdded = 3, // a part list entry was appended (item: its index)
        kChangeMaterial = 4,  // the nest took its material from a part
        kChangeRunState = 5,  // a nest run began or ended
    };

    // The document keeps its own copy of the services record, which its nest refers to.
    explicit CNestDocument(const tarnex::nest::CNestServices& services);
    // The loader of the cutting processes a run and NC output need, kept with the document.
    void SetProcessLoader(std::unique_ptr<tarnex::nest::IProcessSlotLoader> loader);

    CNest& Nest() { return nest_; }
    const CNest& Nest() const { return nest_; }
    const tarnex::nest::CNestServices& Services() const { return services_; }
    // The nest's name: the file's name without folder and extension, or the title of a nest
    // never saved.
    CString Name() const;

    // A new nest takes its parameters and sheet options from the settings.
    void InitNew(const CString& title);
    // Reads the nest file: kStatusSuccess, else the reader's status with the document as it was.
    int Load(const CString& path) override;
    // Asks the window to put the current page's values into the nest first (false: a value was
    // refused, which was said; nothing is written and the result is kStatusPageRefused); then
    // writes the nest atomically.
    int Save(const CString& path) override;
    // The nest file, then the files it refers to: parts, groups, sheets and, once written, its NC
    // program and report.
    std::vector<CString> MailFiles() const override;
    std::function<bool()> BeforeSave;

    // Save As: the filter, the folder it starts in ("Nest File Path"), and storing the chosen
    // file's folder there.
    static CString SaveAsFilter();
    CString SaveAsFolder() const;
    void StoreSaveAsFolder(const CString& folder);

    // Adds a part (".prt") or group (".grp") file to the part list: the new entry, or null when
    // the file did not load (said with its path) or the material check refused it.
    CPartEntry* AddPartFile(const CString& path, bool group);
    // The part's material against the nest's: another material asks whether to go on; a nest
    // without a material takes the part's. False for a part or group that is not loaded.
    bool CheckPartMaterial(const CPartEntry& entry);
    // The process type of the entry's outline modulo 12 (a group: its first part's); 0 when the
    // part is not loaded.
    int GetEntryProcessType(const CPartEntry& entry) const;
    // The part of an entry (a group's first part), null when not loaded.
    const CPart* EntryPart(const CPartEntry& entry) const;

    // The end of every edit of the job: the used processes again and the document modified; with
    // flag 1 the layouts are no longer the result (the windows close the layout window and
    // refresh the summary).
    void MarkNestChanged(int flag);

    // The settings' defaults of a new nest from this nest's parameters.
    void SaveParametersAsDefaults();

    // A nest run is under way: the nest's windows refuse to close and a second run is refused.
    bool IsRunning() const { return running_; }
    void SetRunning(bool running);

private:
    void ShowStatus(int status, const CString& path) const;

    tarnex::nest::CNestServices services_;
    std::unique_ptr<tarnex::nest::IProcessSlotLoader> processes_;
    CNest nest_;
    bool running_ = false;
};

// The id a refused page value gives Save: the message was shown already.
inline constexpr int kStatusPageRefused = -1;

// The path with ".prt" or ".grp" when its file name has no extension.
CString WithPartExtension(const CString& path, bool group);
// The text of a status id.
CString StatusText(int status);

} // namespace tarnex::nestui

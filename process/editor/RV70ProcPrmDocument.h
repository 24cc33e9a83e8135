#pragma once

#include "platform/Document.h"
#include "process/library/ProcPrmData.h"

#include <functional>

namespace tarnex {
class IInteraction;
}

namespace tarnex::process {

// The RV70 material library window's template: ".libx" files.
inline constexpr int kRV70TemplateId = 497;

// One RV70 material library (".libx"): its record in the XML form.
class CRV70ProcPrmDocument : public CDocumentBase {
public:
    CRV70ProcPrmDocument(const CConfigData& config, IInteraction& interaction);

    CProcPrmData& Record() { return record_; }
    const CProcPrmData& Record() const { return record_; }

    // Reads the XML record, then checks it against the machine's options. A file that does not
    // read is said as a warning and the open fails; so does a No to the check's question. The
    // record stays as it was either way.
    int Load(const CString& path) override;
    // Whether the check changed a value as the file was opened: the window's first display keeps
    // the document modified then, so that closing asks before the change is lost.
    bool ChangedOnOpen() const { return changedOnOpen_; }
    // Stores the form first (BeforeSave: false, a box refused its value and said so; nothing is
    // written), then writes the XML. A failure is said as a warning and keeps the modified flag.
    int Save(const CString& path) override;
    std::function<bool()> BeforeSave;

private:
    IInteraction& interaction_;
    CProcPrmData record_;
    bool changedOnOpen_ = false;
};

} // namespace tarnex::process

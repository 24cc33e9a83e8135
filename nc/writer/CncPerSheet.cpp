// One program file per sheet, and the task list that names them for the material handling.
#include "common/MachineKind.h"
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"

#include <filesystem>
#include <fstream>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

namespace {
// Builds one NC program per sheet table entry in memory, puts the finished set on disk, and can
// add an XML task list that names the programs with their repeat counts. For each entry the main
// program goes into its own buffer and is then joined in fileText_ with the part subprograms that
// sheet calls. partBuffers_ is shared by all sheets and is emptied only after the last one.
// Nothing reaches the disk until every sheet has been built, and the task list is saved only after
// the programs are in place.
std::string XmlEscaped(const CString& text)
{
    std::string out;
    for (char c : tarnex::EncodeWindows1252(text.Str())) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}
} // namespace

bool CCncWriter::CommitFiles(const std::vector<std::pair<CString, std::string>>& files)
{
    // Every file is written beside its target first; only when all of them are there do they
    // replace the targets, the old ones kept aside until the last is in place, so a failure
    // leaves the previous run's files as they were.
    namespace fs = std::filesystem;
    // The error_code overloads keep the filesystem calls from throwing, so failures travel through
    // ok and the cleanup below still runs.
    std::error_code error;
    std::vector<fs::path> targets, temporary, kept;
    bool ok = true;
    for (const auto& [path, bytes] : files) {
        const fs::path target(path.ToUtf8());
        fs::path temp = target;
        temp += ".tarnex-part";
        targets.push_back(target);
        temporary.push_back(temp);
        // Without this test a directory bearing the target's name would be renamed aside like an
        // old file.
        if (fs::is_directory(target, error)) {
            ok = false;
            break;
        }
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test lets a failed final flush, on a full disk for example, show in
        // the stream state.
        out.close();
        if (!out) {
            ok = false;
            break;
        }
    }
    size_t placed = 0;
    for (; ok && placed < targets.size(); ++placed) {
        fs::path old = targets[placed];
        old += ".tarnex-old";
        const bool existed = fs::exists(targets[placed], error);
        if (existed) {
            fs::rename(targets[placed], old, error);
            if (error) {
                ok = false;
                break;
            }
        }
        // An empty path marks a target that did not exist before, which keeps kept and targets
        // parallel by index.
        kept.push_back(existed ? old : fs::path());
        fs::rename(temporary[placed], targets[placed], error);
        if (error) {
            if (existed)
                fs::rename(old, targets[placed], error);
            // This target has just been dealt with here, so the rollback must not touch it. If the
            // second of three files fails, kept holds only the first, and the third target was
            // never moved.
            kept.pop_back();
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Back to the previous run's files.
        for (size_t i = 0; i < kept.size(); ++i) {
            fs::remove(targets[i], error);
            if (!kept[i].empty())
                fs::rename(kept[i], targets[i], error);
        }
    } else {
        for (const fs::path& old : kept)
            if (!old.empty())
                fs::remove(old, error);
    }
    // Files already moved into place no longer exist under these names, so this clears only what a
    // failure left behind.
    for (const fs::path& temp : temporary)
        fs::remove(temp, error);
    return ok;
}

int CCncWriter::WritePerSheetPrograms()
{
    const CConfigData& c = Config();
    const bool taskList = c.TovelInterface != 0;
    std::string tasks = "<?xml version=\"1.0\" ?>\r\n<TaskList>\r\n";
    std::vector<std::pair<CString, std::string>> files;
    // Decides whether the main program stands before or after the subprograms in the file.
    const bool mainFirst = c.IsFullFeatureControl() || tarnex::IsMachine(c.MachineType, tarnex::MachineKind::RV10_160i);
    int firstSheet = 1, step = 0;
    for (const CncSheetEntry& entry : sheetTable_) {
        CNestLayout& layout = *entry.Layout;
        // A copy count of zero or less is treated as one sheet.
        const int repeat = std::max(1, static_cast<int>(layout.Copies));
        layout.ProgramPaths.clear();
        // The plain output path serves only a single entry cut once; one entry with four copies
        // already gets a name made from first sheet 1 and repeat 4.
        const CString path = sheetTable_.size() == 1 && repeat == 1
                                 ? outputPath_
                                 : MakeSheetProgramName(outputPath_, firstSheet, repeat);
        layout.ProgramPaths.push_back(path);
        if (taskList)
            tasks += "<Task>\r\n<Type>ProcessCNC</Type>\r\n<CNCFile>" + XmlEscaped(FileNameOf(path)) +
                     "</CNCFile>\r\n<Description>" + XmlEscaped(baseName_) +
                     "</Description>\r\n<From>Auto</From>\r\n<Laser>Auto</Laser>\r\n<To>Auto</To>\r\n<Repeat>" +
                     std::to_string(repeat) + "</Repeat>\r\n</Task>\r\n";
        fileText_.clear();
        output_ = &fileText_;
        if (c.IsOlderControl())
            AppendText(u"%", true);
        mainBuffer_ = std::make_unique<CTempFile>();
        output_ = &mainBuffer_->Contents;
        // Each file must run by itself, so the process, label counter and jump flag left by the
        // sheet before are reset.
        currentProcess_ = -1;
        if (const int s = WriteProgramHeader(); s != kStatusSuccess)
            return s;
        labelCounter_ = 1;
        jumpWritten_ = false;
        if (const int s = WriteLayout(layout, repeat, firstSheet, entry.Position); s != kStatusSuccess)
            return s;
        WriteProgramEnd();
        // Flushed while output_ still points at the main buffer, before it is switched back to
        // fileText_.
        FlushLine();
        output_ = &fileText_;
        if (mainFirst) {
            fileText_ += MainProgramText();
            // The emptied pointer also tells the test after the subprograms that the main program
            // is already in the file.
            mainBuffer_.reset();
        }
        // The part subprograms this sheet calls; they stay for the following files.
        for (const auto& b : partBuffers_) {
            // With a nonzero slug cut status every buffered subprogram is taken; otherwise order,
            // ID and name must match one of the sheet's lists, with or without a variant suffix.
            // The flag adds a buffer once even if several lists match.
            bool wanted = nest_->NestParms->SlugCutParms.Status != 0;
            for (const CInstanceList* list : layout.InstanceLists) {
                const bool keys = b->Key2.EqualsNoCase(list->Order) && b->Key3.EqualsNoCase(list->ID);
                for (const char16_t* suffix : {u"", u" mirror", u" etching", u" mirror etching"})
                    if (keys && b->Name.EqualsNoCase(list->Part + CString(suffix)))
                        wanted = true;
            }
            if (wanted)
                fileText_ += b->Contents;
        }
        if (mainBuffer_) {
            fileText_ += MainProgramText();
            mainBuffer_.reset();
        }
        if (c.IsOlderControl())
            AppendText(u"%", true);
        files.emplace_back(path, fileText_);
        // Entries with 3, 1 and 2 copies start at sheets 1, 4 and 5.
        firstSheet += repeat;
        if (services_.Interaction)
            services_.Interaction->StepProgress(++step, {});
    }
    partBuffers_.clear();
    // Tested before the commit, so a reused subprogram number leaves the files on disk untouched.
    if (numberReused_)
        return kNcSubprogramNumberReused;
    if (!CommitFiles(files)) {
        messageStatus_ = kNcCannotCreateFile;
        messageText_ = CString(u"Unable to create NC file.");
        return kNcCannotCreateFile;
    }
    if (taskList) {
        tasks += "</TaskList>\r\n";
        // A failure here only gives a message, because the programs themselves are already in
        // place.
        if (!tarnex::AtomicSaveFile(TaskListPath(outputPath_).ToUtf8(), tasks))
            Message(CString(u"The task list could not be saved: ") + TaskListPath(outputPath_));
    }
    return kStatusSuccess;
}

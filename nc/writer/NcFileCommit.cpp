// Saving a run's files together, so that a failure leaves the previous run's files as they were.
#include "nc/writer/NcFileCommit.h"

#include <filesystem>
#include <fstream>

namespace tarnex::nc {

namespace {

// What a commit killed part-way left beside one target: its new file, which is removed, and the
// previous run's file kept aside, which goes back in place when the target is missing and is
// removed when the target is there.
void SweepCommitLeftovers(const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path part = target, old = target;
    part += ".tarnex-part";
    old += ".tarnex-old";
    if (fs::is_regular_file(fs::symlink_status(part, error)))
        fs::remove(part, error);
    if (!fs::is_regular_file(fs::symlink_status(old, error)))
        return;
    if (fs::exists(fs::symlink_status(target, error)))
        fs::remove(old, error);
    else
        fs::rename(old, target, error);
}

} // namespace

bool CommitFiles(const std::vector<std::pair<CString, std::string>>& files)
{
    // Every file is written beside its target first; only when all of them are there do they
    // replace the targets, the old ones kept aside until the last is in place, so a failure
    // leaves the previous run's files as they were.
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> targets, temporary, kept;
    bool ok = true;
    for (const auto& [path, bytes] : files) {
        const fs::path target(path.ToUtf8());
        fs::path temp = target;
        temp += ".tarnex-part";
        SweepCommitLeftovers(target);
        targets.push_back(target);
        temporary.push_back(temp);
        if (fs::is_directory(target, error)) {
            ok = false;
            break;
        }
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
        kept.push_back(existed ? old : fs::path());
        fs::rename(temporary[placed], targets[placed], error);
        if (error) {
            if (existed)
                fs::rename(old, targets[placed], error);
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
    for (const fs::path& temp : temporary)
        fs::remove(temp, error);
    return ok;
}

} // namespace tarnex::nc

/*
 * Both lookups normalize separators first and leave the match without case to ResolveInFolder.
 */
#include "nest/FileLocate.h"

#include "platform/Path.h"

namespace tarnex::nest {

CString FindNamedFile(const CString& name)
{
    const CString path = NormalizeSeparators(name);
    if (path.IsEmpty() || FileExists(path))
        return path;
    const CString found = ResolveInFolder(FolderPart(path), FileNamePart(path));
    // The normalized name goes back even when nothing matches, so the caller's open fails and
    // reports it.
    return found.IsEmpty() ? path : found;
}

CString FindInFolders(const CString& name, const std::vector<CString>& folders)
{
    const CString file = FileNamePart(NormalizeSeparators(name));
    if (!IsPlainFileName(file))
        return {};
    // Earlier folders win, so callers list the preferred folder first.
    for (const CString& folder : folders) {
        if (folder.IsEmpty())
            continue;
        const CString found = ResolveInFolder(NormalizeSeparators(folder), file);
        if (!found.IsEmpty() && FileExists(found))
            return found;
    }
    return {};
}

} // namespace tarnex::nest

/*
 * Compares a drawing file's modified time on disk with the date the part holds for it.
 */
#include "partedit/editor/CadFileState.h"

#include "part/Part.h"

#include <QDateTime>
#include <QFileInfo>

namespace tarnex::partedit {

bool IsCadFileNewer(const CPart& part)
{
    if (part.CadFile.IsEmpty())
        return false;
    const QFileInfo file(QString::fromStdU16String(part.CadFile.Str()));
    if (!file.exists())
        return false;
    const QDateTime written = file.lastModified();
    if (!written.isValid())
        return false;
    // The comparison is strict and in whole seconds, so an equal time is not newer.
    return written.toSecsSinceEpoch() > part.CadDate.GetTime();
}

} // namespace tarnex::partedit

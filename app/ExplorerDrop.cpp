/*
 * Works out what a drag onto a folder would do and then carries out the copy or move.
 * DefaultDropEffect picks the effect by comparing devices, and a CExplorerDrop holds the files,
 * the target and the chosen effect. Perform runs Check, gathers the answers about names already
 * taken, and only then touches the disk, item by item. An item that fails adds a message and the
 * loop goes on with the next. Each Perform starts the count in done_ again, and MovedOrCopiedAny
 * reads it afterwards.
 */
#include "app/ExplorerDrop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <vector>

namespace tarnex::app {

namespace {

// Copies a file or, by calling itself, a whole folder with its hidden entries. The first failure
// ends it with false, and what was copied until then stays for the caller to clear. QFile::copy
// does not overwrite, so a file already at `to` counts as a failure.
bool CopyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (!info.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& child : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!CopyTree(child.filePath(), QDir(to).filePath(child.fileName())))
            return false;
    return true;
}

bool RemoveTree(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows links, so the isSymLink test matters: a link to a folder is removed as a link,
    // and the folder it points to keeps its contents.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// `inner` is `outer` or lies below it.
bool WithinFolder(const QString& inner, const QString& outer)
{
    const QString a = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(outer).absoluteFilePath());
    // The added slash keeps siblings apart: "/a/parts2" starts with "/a/parts" but not with
    // "/a/parts/", so it does not count as inside.
    return a == b || a.startsWith(b + QLatin1Char('/'));
}

} // namespace

long long DeviceOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_dev);
}

DropEffect DefaultDropEffect(const QString& target, const QStringList& files, bool ctrl, bool shift,
                             const std::function<long long(const QString&)>& deviceOf)
{
    if (files.isEmpty())
        return DropEffect::none;
    // Stays -1 when none of the files exists, and the comparison below then gives a copy.
    long long source = -1;
    for (const QString& file : files)
        if (QFileInfo::exists(file)) {
            source = deviceOf(file);
            break;
        }
    const long long onto = deviceOf(target);
    DropEffect effect = onto >= 0 && onto == source ? DropEffect::move : DropEffect::copy;
    // Shift alone turns a proposed copy into a move, and a proposed move without Ctrl passes
    // through unchanged.
    if (ctrl || effect == DropEffect::copy)
        effect = shift ? DropEffect::move : DropEffect::copy;
    return effect;
}

CExplorerDrop::CExplorerDrop(QStringList files, QString target, DropEffect effect)
    : files_(std::move(files)), target_(std::move(target)), effect_(effect)
{}

QString CExplorerDrop::Check() const
{
    if (effect_ == DropEffect::none || files_.isEmpty())
        return QStringLiteral("Nothing is dropped.");
    if (!QFileInfo(target_).isDir())
        return QStringLiteral("\"%1\" is no folder.").arg(target_);
    for (const QString& file : files_) {
        if (!QFileInfo::exists(file))
            return QStringLiteral("\"%1\" cannot be found.").arg(file);
        if (QFileInfo(file).isDir() && WithinFolder(target_, file))
            return QStringLiteral("\"%1\" cannot go into itself or a folder below it.").arg(QFileInfo(file).fileName());
    }
    return {};
}

QStringList CExplorerDrop::Perform(const std::function<ConflictAnswer(const QString& name)>& conflict,
                                   const std::function<long long(const QString&)>& deviceOf) const
{
    // Reset before Check, so a refused or cancelled drop does not report the count of an earlier
    // run.
    done_ = 0;
    QStringList failed;
    if (const QString wrong = Check(); !wrong.isEmpty())
        return {wrong};
    // Every question comes before the first file is touched, so Cancel leaves all as it was.
    struct Item {
        QString from, to;
        bool replace;
    };
    std::vector<Item> items;
    const QDir into(target_);
    for (const QString& file : files_) {
        const QString name = QFileInfo(file).fileName();
        const QString to = into.filePath(name);
        if (QDir::cleanPath(QFileInfo(file).absoluteFilePath()) == QDir::cleanPath(to))
            continue; // dropped where it lies
        bool replace = false;
        if (QFileInfo::exists(to)) {
            const ConflictAnswer answer = conflict(name);
            // The empty list looks the same as full success; done_, still 0 here, is what tells
            // the two apart.
            if (answer == ConflictAnswer::cancel)
                return {};
            if (answer == ConflictAnswer::skip)
                continue;
            replace = true;
        }
        items.push_back({file, to, replace});
    }
    // Two unreadable devices would both answer -1 and compare as equal, so a rename is tried only
    // when the target's device is known.
    const bool oneDevice = deviceOf(target_) >= 0;
    for (const Item& item : items) {
        const QString name = QFileInfo(item.from).fileName();
        // A replaced file goes only once its successor is safely beside it.
        const QString landing = item.replace ? item.to + QStringLiteral(".tarnex-drop") : item.to;
        bool ok = false;
        if (effect_ == DropEffect::move && oneDevice && deviceOf(item.from) == deviceOf(target_))
            ok = QFile::rename(item.from, landing);
        else
            ok = CopyTree(item.from, landing);
        if (!ok) {
            RemoveTree(landing);
            failed << QStringLiteral("\"%1\" could not be %2.")
                          .arg(name, effect_ == DropEffect::move ? "moved" : "copied");
            continue;
        }
        if (item.replace && (!RemoveTree(item.to) || !QFile::rename(landing, item.to))) {
            failed << QStringLiteral("\"%1\" could not replace the one in the folder.").arg(name);
            continue;
        }
        // Across devices a move removes its source only after the copy is complete.
        if (effect_ == DropEffect::move && QFileInfo::exists(item.from) && !RemoveTree(item.from))
            failed << QStringLiteral("\"%1\" was copied but could not be removed from where it was.").arg(name);
        // A move whose source could not be removed counts too, since its copy has arrived in the
        // target.
        ++done_;
    }
    return failed;
}

} // namespace tarnex::app

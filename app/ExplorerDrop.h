#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tarnex::app {

// Files dropped onto a folder of the Part Explorer's tree: which effect the drag shows, the check
// of the whole drop before anything is touched, and the copy or move itself.
enum class DropEffect { none, copy, move };

// The device a path lies on (st_dev); -1 when it cannot be read.
long long DeviceOf(const QString& path);

// The effect a drag of `files` onto `target` shows: a move when the target and the first dropped
// file that exists lie on one device, else a copy; Ctrl makes it a copy and Shift a move, Shift
// winning over Ctrl.
DropEffect DefaultDropEffect(const QString& target, const QStringList& files, bool ctrl, bool shift,
                             const std::function<long long(const QString&)>& deviceOf = DeviceOf);

// What to do with a dropped name that the target folder holds already.
enum class ConflictAnswer { replace, skip, cancel };

class CExplorerDrop {
public:
    CExplorerDrop(QStringList files, QString target, DropEffect effect);

    // The whole drop looked at first: the target is an existing folder, every name exists, and no
    // folder goes into itself or below itself. The message that says what is wrong, or empty.
    QString Check() const;

    // Copies or moves every file; each name the target holds already is asked about first (Cancel
    // there touches nothing). A move on one device renames, across devices copies and then removes;
    // a copy that fails keeps its source. The messages of what failed, empty when all went.
    QStringList Perform(const std::function<ConflictAnswer(const QString& name)>& conflict,
                        const std::function<long long(const QString&)>& deviceOf = DeviceOf) const;

    // What the drop touched: a folder, or a file (the tree shows files) asks the tree to refresh.
    bool MovedOrCopiedAny() const { return done_ > 0; }

private:
    QStringList files_;
    QString target_;
    DropEffect effect_;
    mutable int done_ = 0;
};

} // namespace tarnex::app

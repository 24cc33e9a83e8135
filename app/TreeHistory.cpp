/*
 * Keeps two stacks of paths, newest last: a step takes from one and puts the path being left on
 * the other, while a hand selection adds only to the back list.
 */
#include "app/TreeHistory.h"

#include <QFileInfo>

#include <algorithm>

namespace tarnex::app {

CTreeHistory::CTreeHistory(Exists exists) : exists_(std::move(exists))
{
    if (!exists_)
        exists_ = [](const QString& path) { return QFileInfo::exists(path); };
}

void CTreeHistory::Selected(const QString& previous, const QString& current)
{
    // A step has already moved its path between the lists, so recording the selection it causes
    // would enter that path twice.
    if (navigating_ || previous.isEmpty() || current.isEmpty())
        return;
    if (back_.size() > limit_)
        back_.removeFirst();
    back_.append(previous);
}

QString CTreeHistory::Step(QStringList& from, QStringList& to, const QString& current)
{
    // Paths that no longer exist are dropped for good. With A and B in the back list, B gone from
    // disk and C current, Back returns A and puts C on the forward list; if nothing is left, the
    // other list stays as it was.
    while (!from.isEmpty()) {
        const QString path = from.takeLast();
        if (!exists_(path))
            continue;
        if (!current.isEmpty())
            to.append(current);
        return path;
    }
    return {};
}

QString CTreeHistory::Back(const QString& current) { return Step(back_, forward_, current); }

QString CTreeHistory::Forward(const QString& current) { return Step(forward_, back_, current); }

void CTreeHistory::SetLimit(int n)
{
    limit_ = std::max(0, n);
    while (back_.size() > limit_)
        back_.removeLast();
    while (forward_.size() > limit_)
        forward_.removeLast();
}

void CTreeHistory::Clear()
{
    back_.clear();
    forward_.clear();
}

} // namespace tarnex::app

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tarnex::app {

// Back and forward between the folders and files selected in the Part Explorer's tree, held by
// path: a tree rebuilds its items when a folder is collapsed or refreshed, and a path outlives
// that. A hand selection after going back keeps the forward list, as a browser's does not but the
// tree always has.
class CTreeHistory {
public:
    static constexpr int kDefaultLimit = 20;

    // Whether a path still names something; a path gone from disk is passed over.
    using Exists = std::function<bool(const QString& path)>;
    explicit CTreeHistory(Exists exists = {});

    // A selection moved from `previous` to `current`: the previous path joins the back list, whose
    // oldest entry goes once it holds more than the limit. Selections made by Back and Forward
    // themselves are not recorded.
    void Selected(const QString& previous, const QString& current);

    bool CanGoBack() const { return !back_.isEmpty(); }
    bool CanGoForward() const { return !forward_.isEmpty(); }
    // The path to select instead of `current`, which joins the other list; empty when there is
    // none left that exists. The caller selects it inside Navigating().
    QString Back(const QString& current);
    QString Forward(const QString& current);

    // While the returned guard lives, selections are the history's own.
    struct Navigation {
        explicit Navigation(CTreeHistory& history) : history_(history) { history_.navigating_ = true; }
        ~Navigation() { history_.navigating_ = false; }
        Navigation(const Navigation&) = delete;
        Navigation& operator=(const Navigation&) = delete;

    private:
        CTreeHistory& history_;
    };

    int Limit() const { return limit_; }
    // Both lists keep at most their first (oldest) n entries.
    void SetLimit(int n);
    // A refresh forgets both lists.
    void Clear();

    const QStringList& BackList() const { return back_; }
    const QStringList& ForwardList() const { return forward_; }

private:
    QString Step(QStringList& from, QStringList& to, const QString& current);

    Exists exists_;
    QStringList back_, forward_;
    int limit_ = kDefaultLimit;
    bool navigating_ = false;
};

} // namespace tarnex::app

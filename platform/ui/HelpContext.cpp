#include "platform/ui/HelpContext.h"

#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace tarnex::ui {

namespace {

constexpr char kProperty[] = "tarnexHelpContext";

void Add(std::vector<int>& contexts, const QWidget* widget)
{
    const QVariant context = widget ? widget->property(kProperty) : QVariant();
    if (context.isValid() && context.toInt() > 0)
        contexts.push_back(context.toInt());
}

} // namespace

void SetHelpContext(QWidget& widget, int context) { widget.setProperty(kProperty, context); }

std::vector<int> HelpContextsAt(const QWidget* widget)
{
    std::vector<int> contexts;
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        // The tab bar of a page host has the focus while the current page is what it shows.
        if (const auto* tabs = qobject_cast<const QTabWidget*>(at))
            Add(contexts, tabs->currentWidget());
        Add(contexts, at);
    }
    return contexts;
}

} // namespace tarnex::ui

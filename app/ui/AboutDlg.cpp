/*
 * Builds the About box in its constructor and opens the credits on request. The version string
 * passed in goes into texts from the string table, and the memory figures are copied into labels,
 * so an open box keeps the numbers it was made with. The picture holds a reference back to the
 * dialog and calls ShowCredits from its double-click handler.
 */
#include "app/ui/AboutDlg.h"

#include "app/ui/Credits.h"
#include "platform/CString.h"
#include "platform/StringTable.h"
#include "platform/ui/Icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

constexpr int kVersionText = 664;
constexpr int kPartNumberText = 665;

// Each "%s" in the table's text gives way to the value; a text without one is shown as it stands.
// The size is passed along with the data, so the bytes need no terminating zero.
QString TableText(int id, const QString& value)
{
    return QString::fromUtf8(StringTableText(id).data(), qsizetype(StringTableText(id).size()))
        .replace(QStringLiteral("%s"), value);
}

// The program's picture; Ctrl+Shift with a double click opens the credits.
class CAboutIcon : public QLabel {
public:
    CAboutIcon(CAboutDlg& dialog, QWidget* parent) : QLabel(parent), dialog_(dialog)
    {
        setPixmap(ui::Icon("org.tarnex.Tarnex").pixmap(48, 48));
        setFixedSize(72, 72);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
        // Both keys must be down: comparing with the whole mask rejects Ctrl or Shift alone, while
        // an extra Alt does no harm.
        if ((event->modifiers() & both) == both)
            dialog_.ShowCredits();
        else
            QLabel::mouseDoubleClickEvent(event);
    }

private:
    // The picture is made as a child of this dialog, which therefore outlives the reference.
    CAboutDlg& dialog_;
};

} // namespace

CAboutDlg::CAboutDlg(const QString& version, const CSystemMemory& memory, QWidget* parent)
    : CDialogBase(100, QStringLiteral("About Tarnex"), parent)
{
    auto* top = new QHBoxLayout;
    top->addWidget(AddControl(kIdIcon, new CAboutIcon(*this, this)), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Tarnex"), this);
    QFont bold = name->font();
    bold.setBold(true);
    // The name is scaled from the label's own font, so 10 pt becomes 14 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    lines->addWidget(AddControl(kIdName, name));
    lines->addWidget(AddControl(kIdVersion, new QLabel(TableText(kVersionText, version), this)));
    lines->addWidget(AddControl(kIdPartNumber, new QLabel(TableText(kPartNumberText, version), this)));
    lines->addWidget(
        AddControl(kIdNotice, new QLabel(QStringLiteral("Copyright \u00a9 2026 the Tarnex developers."), this)));
    top->addLayout(lines, 1);

    // The memory figures under their fixed labels, physical and virtual side by side.
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Physical Memory"), this), 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Virtual Memory"), this), 0, 2);
    figures->addWidget(new QLabel(QStringLiteral("Total:"), this), 1, 0);
    figures->addWidget(new QLabel(QStringLiteral("Available:"), this), 2, 0);
    const auto figure = [this](int id, long long value) {
        auto* label = new QLabel(Kilobytes(value), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return AddControl(id, label);
    };
    figures->addWidget(figure(kIdPhysicalTotal, memory.PhysicalTotal), 1, 1);
    figures->addWidget(figure(kIdPhysicalAvailable, memory.PhysicalAvailable), 2, 1);
    figures->addWidget(figure(kIdVirtualTotal, memory.VirtualTotal), 1, 2);
    figures->addWidget(figure(kIdVirtualAvailable, memory.VirtualAvailable), 2, 2);
    // The empty fourth column takes the spare width and keeps the figures close to their labels.
    figures->setColumnStretch(3, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(figures);
    layout->addWidget(AddButton(ui::kIdOk, ok), 0, Qt::AlignRight);
}

// Nothing is divided here: the value must already be in kilobytes, and 2048 gives "2048 K",
// without digit grouping.
QString CAboutDlg::Kilobytes(long long value) { return QStringLiteral("%1 K").arg(value); }

void CAboutDlg::ShowCredits()
{
    // The credits live on the stack, so their timer and lines go when DoModal returns.
    CCredits credits(this);
    credits.DoModal();
}

} // namespace tarnex::app

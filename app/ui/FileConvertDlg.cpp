/*
 * Lets the user pick a folder and a kind of file, and runs CFileConverter over them with the log
 * shown as it grows. UpdateData and DoDataExchange keep the controls in step with the members Kind
 * and Path. A run takes place inside Convert, which lets the window handle events between files,
 * so a click can re-enter OnCommand while Convert is still on the stack. The flags running_ and
 * stop_ carry the state between the two.
 */
#include "app/ui/FileConvertDlg.h"

#include "app/FileConverter.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

// The log keeps the program's "\r\n" line ends; the box shows plain lines.
QString ForBox(const CString& piece) { return Q(piece).remove(QLatin1Char('\r')); }

} // namespace

// The services are held by reference, so they must outlive the dialog.
CFileConvert::CFileConvert(const CString& folder, const nest::CNestServices& services, QWidget* parent)
    : CDialogBase(424, QStringLiteral("File Conversion"), parent), Path(folder), services_(services)
{
    auto* parts = new QRadioButton(QStringLiteral("Part files"), this);
    auto* nests = new QRadioButton(QStringLiteral("Nest files"), this);
    // The order gives the value of Kind that Convert tests: part files 0, nest files 1.
    AddRadioGroup({{kIdParts, parts}, {kIdNests, nests}});
    auto* path = new QLineEdit(this);
    AddControl(kIdPath, path);
    auto* log = new QPlainTextEdit(this);
    log->setReadOnly(true);
    log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log->setMinimumSize(460, 260);
    AddControl(kIdLog, log);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(parts);
    kinds->addWidget(nests);
    kinds->addStretch(1);
    auto* where = new QHBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("Folder:"), this));
    where->addWidget(path, 1);
    where->addWidget(AddButton(kIdBrowse, new QPushButton(QStringLiteral("Browse..."), this)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdConvert, new QPushButton(QStringLiteral("Convert"), this)));
    buttons->addWidget(AddButton(ui::kIdCancel, new QPushButton(QStringLiteral("Close"), this)));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addLayout(where);
    layout->addWidget(log, 1);
    layout->addLayout(buttons);

    // Cancel in the folder dialog gives an empty string.
    Chooser = [](QWidget* owner, const CString& start) {
        return CString(QFileDialog::getExistingDirectory(owner, QStringLiteral("Browse for Folder"), Q(start),
                                                         QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog)
                           .toStdU16String());
    };
}

void CFileConvert::DoDataExchange(ui::CDataExchange& dx)
{
    ui::DDX_Radio(dx, kIdParts, Kind);
    ui::DDX_Text(dx, kIdPath, Path);
}

void CFileConvert::OnCommand(int id)
{
    if (id == kIdBrowse) {
        // Read first, so that browsing starts at the folder typed in and the UpdateData(false)
        // below does not put an old Kind back over the user's choice.
        if (!UpdateData(true))
            return;
        char16_t buffer[1024] = {};
        if (ui::BrowseForFolder(Chooser, this, Path, buffer, int(std::size(buffer))) == 1) {
            Path = CString(buffer);
            UpdateData(false);
        }
        return;
    }
    if (id == kIdConvert) {
        // While a run is at work the button stops it.
        if (running_) {
            // This click arrives through the processEvents call in Convert; without the test a
            // second run would start inside the first.
            stop_ = true;
            return;
        }
        Convert();
    }
}

int CFileConvert::Convert()
{
    if (!UpdateData(true))
        return 0;
    auto* log = ControlAs<QPlainTextEdit>(kIdLog);
    auto* button = ControlAs<QPushButton>(kIdConvert);
    log->clear();
    running_ = true;
    // An earlier Stop or Close leaves the flag set, which would end the new run early.
    stop_ = false;
    if (button)
        button->setText(QStringLiteral("Stop"));
    const CFileConverter converter(Path, Kind == 1 ? CFileConverter::Kind::nests : CFileConverter::Kind::parts,
                                   services_);
    const CFileConverter::Counts counts = converter.Run(
        [log](const CString& piece) {
            // Text goes in at the cursor, which the user may have moved by clicking in the log.
            log->moveCursor(QTextCursor::End);
            log->insertPlainText(ForBox(piece));
        },
        [this] {
            // The window stays alive between files, and Stop is seen there.
            QApplication::processEvents();
            return stop_;
        });
    running_ = false;
    if (button)
        button->setText(QStringLiteral("Convert"));
    return counts.Converted;
}

void CFileConvert::OnCancel()
{
    // Closing during a run ends it after the file at work.
    stop_ = true;
    CDialogBase::OnCancel();
}

QString CFileConvert::LogText() const { return ControlAs<QPlainTextEdit>(kIdLog)->toPlainText(); }

} // namespace tarnex::app

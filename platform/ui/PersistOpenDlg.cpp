#include "platform/ui/PersistOpenDlg.h"

#include "platform/SettingsStore.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

struct Profile {
    CSettingsStore* store = nullptr;
    CString key;
};

Profile& TheProfile()
{
    static Profile profile;
    return profile;
}

// A pattern in both letter cases: on this system "*.prt" misses "PLATE.PRT".
QStringList BothCases(const QString& pattern)
{
    QStringList both{pattern};
    for (const QString& other : {pattern.toLower(), pattern.toUpper()})
        if (!both.contains(other))
            both << other;
    return both;
}

// One Qt name filter for a shown name and its patterns ("*.prt;*.grp"); the dialog shows the name
// alone, as it stands.
QString NameFilter(const QString& name, const QString& patterns, QString& firstExtension)
{
    QStringList all;
    for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts))
        all << BothCases(pattern.trimmed());
    firstExtension.clear();
    if (!all.isEmpty() && all.front().startsWith(QStringLiteral("*.")) &&
        !all.front().mid(1).contains(QLatin1Char('*')))
        firstExtension = all.front().mid(1);
    return name.trimmed() + QStringLiteral(" (") + all.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

const char16_t* const CPersistOpenDlg::kViewModeValue = u"ViewMode";

void CPersistOpenDlg::SetProfile(CSettingsStore* store, const CString& key)
{
    TheProfile().store = store;
    TheProfile().key = key;
}

CPersistOpenDlg::CPersistOpenDlg(bool open, const CString& defaultExtension, const CString& fileName,
                                 const CString& filter, QWidget* parent)
    : QFileDialog(parent), open_(open), defaultExtension_(defaultExtension)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    setSizeGripEnabled(true);

    QStringList filters;
    const QString text = Q(filter);
    if (text.contains(QLatin1Char('|'))) {
        const QStringList parts = text.split(QLatin1Char('|'));
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i].isEmpty())
                continue;
            QString extension;
            filters << NameFilter(parts[i], parts[i + 1], extension);
            extensions_.push_back(C(extension));
        }
    } else {
        for (const QString& one : text.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
            const qsizetype paren = one.lastIndexOf(QLatin1Char('('));
            const qsizetype close = one.lastIndexOf(QLatin1Char(')'));
            QString extension;
            if (paren > 0 && close > paren)
                filters << NameFilter(one.left(paren), one.mid(paren + 1, close - paren - 1), extension);
            else
                filters << one;
            extensions_.push_back(C(extension));
        }
    }
    if (!filters.isEmpty())
        setNameFilters(filters);
    ApplyFilterExtension();
    previousFilter_ = FilterIndex();
    if (!fileName.IsEmpty()) {
        const QFileInfo info(Q(fileName));
        if (info.isAbsolute() && info.absoluteDir().exists())
            setDirectory(info.absolutePath());
        selectFile(info.fileName());
    }

    // The profile remembers list or details; the icon views of old come back as the list.
    int64_t mode = 0;
    const Profile& profile = TheProfile();
    if (profile.store && profile.store->GetInt(profile.key, CString(kViewModeValue), mode) && mode != 0)
        setViewMode(mode == kViewDetails ? QFileDialog::Detail : QFileDialog::List);

    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        current_ = path;
        OnFileNameChange();
    });
    // A name typed in the name box is the file pointed at too, whether or not the list has marked
    // it yet (it reads its folder in the background).
    if (QLineEdit* box = NameBox())
        connect(box, &QLineEdit::textEdited, this, [this](const QString&) {
            current_.clear();
            OnFileNameChange();
        });
    // However the filter changes: the user's choice, a test's, the program's.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        connect(types, &QComboBox::currentIndexChanged, this, [this](int) {
            if (FilterIndex() != previousFilter_) {
                previousFilter_ = FilterIndex();
                OnTypeChange();
            }
        });
}

CPersistOpenDlg::~CPersistOpenDlg()
{
    const Profile& profile = TheProfile();
    if (profile.store)
        profile.store->SetInt(profile.key, CString(kViewModeValue), ViewModeId());
}

void CPersistOpenDlg::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        QSize room = size().expandedTo(QSize(panel_ ? 860 : 680, 460));
        if (const QScreen* where = screen())
            room = room.boundedTo(where->availableSize());
        resize(room);
    }
    QFileDialog::showEvent(event);
}

QWidget* CPersistOpenDlg::SidePanel()
{
    if (panel_)
        return panel_;
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("id1119"));
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    // The dialog's own grid: the panel takes a column of its own right of the file list.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel_, 0, grid->columnCount(), grid->rowCount(), 1);
    else
        layout()->addWidget(panel_);
    return panel_;
}

void CPersistOpenDlg::AllowMultipleSelection(bool multiple)
{
    multiple_ = multiple && open_;
    if (open_)
        setFileMode(multiple_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

int CPersistOpenDlg::FilterIndex() const
{
    // The dialog names a filter by its shown text; its place in the list is the index.
    if (const auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        return types->currentIndex() < 0 ? 0 : types->currentIndex() + 1;
    const qsizetype index = nameFilters().indexOf(selectedNameFilter());
    return index < 0 ? 0 : int(index) + 1;
}

void CPersistOpenDlg::SetFilterIndex(int index)
{
    const QStringList filters = nameFilters();
    if (index < 1 || index > filters.size())
        return;
    previousFilter_ = index;
    selectNameFilter(filters[index - 1]);
    ApplyFilterExtension();
}

void CPersistOpenDlg::SetInitialFolder(const CString& folder)
{
    const QString path = Q(folder);
    if (path.isEmpty() || !QDir(path).exists())
        return;
    setDirectory(path);
    // The dialog judges the name box only when its text changes: a name given before the folder
    // would keep OK greyed although the file is there. Given again, it is judged in this folder.
    if (QLineEdit* box = NameBox(); box && !box->text().isEmpty()) {
        const QString name = box->text();
        box->clear();
        if (name.contains(QLatin1Char('"')))
            box->setText(name);
        else
            selectFile(name);
    }
}

void CPersistOpenDlg::ApplyFilterExtension()
{
    const int index = FilterIndex();
    CString extension = index >= 1 && index <= int(extensions_.size()) ? extensions_[size_t(index - 1)] : CString();
    if (extension.IsEmpty())
        extension = defaultExtension_;
    setDefaultSuffix(extension.IsEmpty() ? QString() : Q(extension).mid(extension[0] == u'.' ? 1 : 0));
}

void CPersistOpenDlg::OnTypeChange()
{
    ApplyFilterExtension();
    if (!FolderOfFilter)
        return;
    const QString folder = Q(FolderOfFilter(FilterIndex()));
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // A change of folder empties the name box; what was typed stays.
    QLineEdit* box = NameBox();
    const QString typed = box ? box->text().left(1024) : QString();
    setDirectory(folder);
    if (box && box->text() != typed)
        box->setText(typed);
}

std::vector<CString> CPersistOpenDlg::ChosenFiles() const
{
    const QStringList selected = selectedFiles();
    // The name box lists several files in the order the user gave them, by typing or clicking; the
    // list's own selection keeps them in the order the view happened to select them while the box
    // was typed, which depends on when the folder listing arrived. The box's order stands when it
    // names exactly the selected files.
    QStringList ordered;
    if (const QLineEdit* box = NameBox(); box && selected.size() > 1) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        const QDir folder = directory();
        for (auto match = quoted.globalMatch(box->text()); match.hasNext();)
            ordered << QDir::cleanPath(folder.absoluteFilePath(match.next().captured(1)));
        QStringList a = ordered, b;
        for (const QString& file : selected)
            b << QDir::cleanPath(file);
        a.sort();
        b.sort();
        if (a != b)
            ordered.clear();
    }
    std::vector<CString> files;
    for (const QString& file : ordered.isEmpty() ? selected : ordered)
        files.push_back(C(file));
    return files;
}

QLineEdit* CPersistOpenDlg::NameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

CString CPersistOpenDlg::NameBoxText() const
{
    const QLineEdit* box = NameBox();
    return box ? C(box->text()) : CString();
}

CString CPersistOpenDlg::CurrentFolder() const { return C(directory().absolutePath()); }

CString CPersistOpenDlg::CurrentFile() const
{
    if (!current_.isEmpty() && !QFileInfo(current_).isDir())
        return C(current_);
    QString name = Q(NameBoxText()).trimmed();
    if (name.startsWith(QLatin1Char('"'))) {
        const qsizetype close = name.indexOf(QLatin1Char('"'), 1);
        name = close < 0 ? name.mid(1) : name.mid(1, close - 1);
    }
    if (name.isEmpty())
        return CString();
    return C(QFileInfo(name).isAbsolute() ? name : directory().absoluteFilePath(name));
}

int CPersistOpenDlg::ViewModeId() const { return viewMode() == QFileDialog::Detail ? kViewDetails : kViewList; }

} // namespace tarnex::ui

/*
 * Settles the file name of an export: the proposed name is shown without its extension, and
 * accept() resolves what was typed to a full path, completes the extension, asks before a file is
 * replaced and only then stores the path.
 */
#include "cad/ui/ExportDlg.h"

#include "platform/Path.h"
#include "platform/ui/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace tarnex::cad::ui {

namespace {

// The proposed name without its extension: the dialog shows it and adds the chosen type's.
CString NameWithoutExtension(const CString& path)
{
    const CString extension = ExtensionPart(path);
    return extension.IsEmpty() ? path : path.Left(path.GetLength() - extension.GetLength());
}

} // namespace

CExportDlg::CExportDlg(const CString& proposedName, const CString& filter, QWidget* parent)
    : tarnex::ui::CPersistOpenDlg(false, CString(u".dxf"), NameWithoutExtension(proposedName), filter, parent),
      dwgOffered_(C(Q(filter).toLower()).Find(CString(u"*.dwg")) >= 0)
{
    setObjectName(QStringLiteral("exportDlg"));
    setWindowTitle(QStringLiteral("Export Drawing Name"));
    // Qt's own question is switched off because accept() asks after the extension is added, about
    // the file that will really be named.
    setOption(QFileDialog::DontConfirmOverwrite);
    SetFilterIndex(1);
    ConfirmReplace = [this](const CString& question) {
        return QMessageBox::question(this, windowTitle(), Q(question), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

CString CExportDlg::WithExtension(const CString& name, int filterIndex, bool dwgOffered)
{
    // A dot anywhere in the file name counts as an extension: plate.v2 stays as typed, while plate
    // becomes plate.dxf, or plate.dwg with filter 2 when DWG is offered.
    if (FileNamePart(name).Find(u'.') >= 0)
        return name;
    return name + CString(dwgOffered && filterIndex == 2 ? u".dwg" : u".dxf");
}

void CExportDlg::accept()
{
    const CString typed = NameBoxText().Trim();
    if (typed.IsEmpty())
        return;
    const QFileInfo info(QDir(Q(CurrentFolder())), Q(typed));
    if (info.isDir()) {
        // A folder typed or chosen is opened, as the dialog does.
        tarnex::ui::CPersistOpenDlg::accept();
        return;
    }
    const CString path = WithExtension(C(info.absoluteFilePath()), FilterIndex(), dwgOffered_);
    // With ConfirmReplace unset an existing file counts as refused, and the dialog stays open.
    if (FileExists(path) && !(ConfirmReplace && ConfirmReplace(CString::Formatted(
                                                    u"%s already exists.  Do you want to replace it?", path))))
        return;
    path_ = path;
    QDialog::accept();
}

} // namespace tarnex::cad::ui

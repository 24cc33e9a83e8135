/*
 * Provides the posting option pages of the configuration editor. Three of them pass their model's
 * rows to CConfigRowsPage and add only a reaction to certain controls or a refresh of limits.
 * CSimplePost1 lays out its own controls: eight code edits show one process at a time, and their
 * text goes back to the model before another process takes their place. The pages keep references
 * to their models, which must outlive them.
 */
#include "config/ui/PostingPages.h"

#include "config/editor/ConfigEditorModel.h"
#include "config/editor/PostingModels.h"
#include "config/ui/PostingDialogs.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

const char* const kInsertionPoints[8] = {
    "Start of each cut:",   "End of each cut:",   "Start of each part:", "End of each part:",
    "Start of each sheet:", "End of each sheet:", "Start of program:",   "End of program:"};

} // namespace

COlderPost::COlderPost(int resourceId, const QString& caption, config::COlderPostModel& model,
                       config::CConfigEditorModel& editor, bool metric, QWidget* parent)
    : CConfigRowsPage(resourceId, caption, model.Rows(), metric, 2, parent), model_(model)
{
    // The model may alter other values in response, so they are loaded into the controls again
    // before the enabling rules run.
    WatchChanges(config::COlderPostModel::kIdMacroExecutor, [this] {
        model_.OnMacroExecutorChanged();
        UpdateData(false);
        UpdateControls();
    });
    WatchChanges(config::COlderPostModel::kIdLookAhead, [&editor] {
        if (editor.ArcDefaultsChanged)
            editor.ArcDefaultsChanged();
    });
}

CPartialZPost::CPartialZPost(int resourceId, const QString& caption, config::CPartialZPostModel& model, bool metric,
                             QWidget* parent)
    : CConfigRowsPage(resourceId, caption, model.Rows(), metric, 2, parent), model_(model)
{
    WatchChanges(config::CPartialZPostModel::kIdFastPack, [this] { model_.OnFastPackChanged(); });
}

CSimplePost1::CSimplePost1(config::CSimplePost1Model& model, config::CConfigEditorModel& editor, QWidget* parent)
    : CPropertyPageBase(2533, QStringLiteral("Posting Options - 1"), parent), model_(model), editor_(editor)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The NC code below will be insterted at the indicated location in all NC files."), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Process:"), this), 0, 0);
    process_ = new QComboBox(this);
    AddControl(config::CSimplePost1Model::kIdProcess, process_);
    grid->addWidget(process_, 0, 1);
    for (int row = 0; row < 8; ++row) {
        auto* label = new QLabel(QString::fromUtf8(kInsertionPoints[row]), this);
        texts_[row] = new QPlainTextEdit(this);
        texts_[row]->setObjectName(QStringLiteral("id%1").arg(config::CSimplePost1Model::kTextIds[row]));
        texts_[row]->setTabChangesFocus(true);
        texts_[row]->setMaximumHeight(52);
        label->setBuddy(texts_[row]);
        // Grid row 0 holds the process list; below it start codes stand left and end codes right,
        // each label over its edit. Index 5 gives label row 5, edit row 6, column 1.
        grid->addWidget(label, 1 + row / 2 * 2, row % 2);
        grid->addWidget(texts_[row], 2 + row / 2 * 2, row % 2);
        // setPlainText raises textChanged too, so showing_ keeps a load from marking the
        // configuration as modified.
        QObject::connect(texts_[row], &QPlainTextEdit::textChanged, this, [this] {
            if (!showing_)
                editor_.SetModified(true);
        });
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    // activated comes from the user's choice only, so refilling the list in OnSetActive doesn't
    // start a process change.
    QObject::connect(process_, QOverload<int>::of(&QComboBox::activated), this, [this] { OnProcessChanged(); });
}

void CSimplePost1::Shown(CString (&texts)[8]) const
{
    for (int row = 0; row < 8; ++row)
        texts[row] = FromCodeEdit(texts_[row]->toPlainText());
}

void CSimplePost1::DoDataExchange(CDataExchange& dx)
{
    if (dx.SaveAndValidate) {
        // The codes on screen belong to the process shown; they are taken before anything else.
        CString texts[8];
        Shown(texts);
        model_.TakeShown(texts);
        return;
    }
    showing_ = true;
    for (int row = 0; row < 8; ++row)
        texts_[row]->setPlainText(ToCodeEdit(model_.Code(row, model_.ShownProcess())));
    showing_ = false;
}

void CSimplePost1::OnSetActive()
{
    process_->clear();
    for (const CString& name : editor_.Work().ProcessNames)
        process_->addItem(Q(name));
    // The codes on screen were taken when the page was left; the first process shows again.
    model_.Select(0);
    process_->setCurrentIndex(0);
    // The load reads the model's shown process, so it has to follow Select.
    UpdateData(false);
}

void CSimplePost1::OnProcessChanged()
{
    CString texts[8];
    // The list already stands on the new process, but the edits still hold the old one's codes.
    // They must be read and handed over before the reload below replaces them.
    Shown(texts);
    model_.ShowProcess(process_->currentIndex(), texts);
    UpdateData(false);
}

CSimplePost2::CSimplePost2(config::CSimplePost2Model& model, bool metric, QWidget* parent)
    : CConfigRowsPage(2534, QStringLiteral("Posting Options - 2"), model.Rows(), metric, 1, parent), model_(model)
{}

void CSimplePost2::DoDataExchange(CDataExchange& dx)
{
    // Refreshed ahead of both load and save, so the rows are exchanged against current limits.
    model_.RefreshLimits();
    CConfigRowsPage::DoDataExchange(dx);
}

} // namespace tarnex::ui

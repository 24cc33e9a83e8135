/*
 * Connects the two Common Posting Options pages to their models on top of the rows page. On the
 * first page a change in one of the watched fields goes through the model and comes back to the
 * screen, and limits and accuracy labels are renewed from the model. The second page adds buttons
 * for sub-dialogs, each of which starts from a part of the model and gives it back only on OK. All
 * four then go through one shared step that reports the change and updates the controls.
 */
#include "config/ui/CommPostPages.h"

#include "config/editor/CommPost1Model.h"
#include "config/editor/CommPost2Model.h"
#include "config/ui/PostingDialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <QAbstractButton>

namespace tarnex::ui {

using config::CCommPost1Model;

CCommPost1::CCommPost1(CCommPost1Model& model, bool metric, QWidget* parent)
    : CConfigRowsPage(108, QStringLiteral("Common Posting Options - 1"), model.Rows(), metric, 2, parent), model_(model)
{
    // OnCoordsChanged may alter values other than the one just edited, so the fields are refilled
    // from the model before the controls are updated.
    for (int id : {3037, 3038, 3039, 3040, 3072, 3073})
        WatchChanges(id, [this] {
            model_.OnCoordsChanged();
            UpdateData(false);
            UpdateControls();
        });
}

void CCommPost1::DoDataExchange(CDataExchange& dx)
{
    // The return position must lie within the travel the machine page shows now.
    model_.RefreshLimits();
    CConfigRowsPage::DoDataExchange(dx);
}

void CCommPost1::UpdateControls()
{
    CConfigRowsPage::UpdateControls();
    model_.ApplyMacroRule();
    // Renewed here as well as in DoDataExchange, so the limits are also current after a control
    // update with no exchange before it.
    model_.RefreshLimits();
    const std::vector<CString> labels = model_.AccuracyLabels();
    // Label i belongs to the button with id kIdAccuracy + i, so the third text goes to kIdAccuracy
    // + 2 and these ids must follow each other without gaps. A label whose button is not found is
    // passed over.
    for (size_t i = 0; i < labels.size(); ++i)
        if (auto* button = ControlAs<QAbstractButton>(CCommPost1Model::kIdAccuracy + int(i)))
            button->setText(QString::fromStdU16String(labels[i].Str()));
}

CCommPost2::CCommPost2(config::CCommPost2Model& model, config::CConfigEditorModel& editor, bool metric, QWidget* parent)
    : CConfigRowsPage(109, QStringLiteral("Common Posting Options - 2"), model.Rows(), metric, 2, parent, 16),
      model_(model), editor_(editor), metric_(metric)
{
    // Pairs the ids one to one: 3051 with 3005, 3052 with 3006 and 3053 with 3007.
    for (int i = 0; i < 3; ++i)
        PairWithCheck(3051 + i, 3005 + i);
    // The model reacts to the probe box before UpdateControls asks it whether the Settings and
    // Arguments buttons are enabled.
    WatchChanges(config::CCommPost2Model::kIdOpticalProbe, [this] {
        model_.OnOpticalProbeChanged();
        UpdateControls();
    });
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> commands[] = {{config::CCommPost2Model::kIdProbeSettings, "Settings..."},
                                                    {config::CCommPost2Model::kIdArguments, "Arguments"},
                                                    {config::CCommPost2Model::kIdCustomCode, "Custom Code"},
                                                    {config::CCommPost2Model::kIdDprnt, "DPRNT options"}};
    // Each button is registered under its id here; the connects below find it by that id, so the
    // loop has to run first.
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        AddControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    Below().addLayout(buttons);
    // Shared by the four buttons and copied into each handler, so it outlives the constructor.
    // Call it after the model has taken the new values, because UpdateControls reads them.
    auto changed = [this] {
        if (Changed)
            Changed();
        UpdateControls();
    };
    QObject::connect(ControlAs<QPushButton>(config::CCommPost2Model::kIdProbeSettings), &QPushButton::clicked, this,
                     [this, changed] {
                         // The dialog is given LocateSheetAtMax and EdgeDetectMacro from the
                         // model, so what is on screen is read in before it is built.
                         UpdateData(true);
                         COptProbeSettings dialog(model_.Probe, model_.LocateSheetAtMax != 0,
                                                  model_.EdgeDetectMacro != 0, metric_, this);
                         dialog.SetInteraction(&editor_.Interaction());
                         if (dialog.DoModal() == kIdOk) {
                             model_.Probe = dialog.Values();
                             changed();
                         }
                     });
    QObject::connect(ControlAs<QPushButton>(config::CCommPost2Model::kIdArguments), &QPushButton::clicked, this,
                     [this, changed] {
                         CEdgeDetectArgs dialog(model_.EdgeArgs, metric_, this);
                         dialog.SetInteraction(&editor_.Interaction());
                         // The edge arguments are replaced as a whole on OK; any other ending
                         // leaves them untouched and reports no change.
                         if (dialog.DoModal() == kIdOk) {
                             model_.EdgeArgs = dialog.Values();
                             changed();
                         }
                     });
    QObject::connect(ControlAs<QPushButton>(config::CCommPost2Model::kIdCustomCode), &QPushButton::clicked, this,
                     [this, changed] {
                         // OpenCustomCode has already stored the codes when it returns true, so
                         // only the report is left to do.
                         if (OpenCustomCode(this))
                             changed();
                     });
    QObject::connect(ControlAs<QPushButton>(config::CCommPost2Model::kIdDprnt), &QPushButton::clicked, this,
                     [this, changed] {
                         CDprnt dialog(model_.Dprnt, metric_, this);
                         dialog.SetInteraction(&editor_.Interaction());
                         if (dialog.DoModal() == kIdOk) {
                             // Unlike the other dialogs, this one hands over a model of its own,
                             // which writes its values into model_.Dprnt.
                             dialog.Model().StoreTo(model_.Dprnt);
                             changed();
                         }
                     });
}

bool CCommPost2::OpenCustomCode(QWidget* owner)
{
    // Runs the dialog under the given owner and returns true only if the codes were stored. It
    // does not call Changed; that is left to the caller.
    CCustomCode dialog(model_.CustomCodes, owner);
    dialog.SetInteraction(&editor_.Interaction());
    if (dialog.DoModal() != kIdOk)
        return false;
    model_.CustomCodes = dialog.Codes();
    return true;
}

void CCommPost2::UpdateControls()
{
    CConfigRowsPage::UpdateControls();
    // Set after the base class has run, so the model's answers decide the final state of these two
    // buttons. Custom Code and DPRNT options get no rule here.
    Control(config::CCommPost2Model::kIdProbeSettings)->setEnabled(model_.ProbeSettingsEnabled());
    Control(config::CCommPost2Model::kIdArguments)->setEnabled(model_.ArgumentsEnabled());
}

} // namespace tarnex::ui

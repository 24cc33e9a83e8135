/*
 * Builds the option panel of a save dialog around a model whose rules decide which controls are
 * shown and enabled. Widgets are found again by object name, "id" and the control's number,
 * instead of being kept as members. A change to a control the rules depend on runs UpdateControls,
 * which first copies that state into the model and then asks it about each control. A caller sets
 * the option flags on the model after construction and calls ShowOptions. TakeValues reads the
 * remaining fields and validates, and Accepted applies the model to the settings.
 */
#include "nc/ui/CncSaveSingle.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nc::ui {
namespace {

using M = CCncSaveSingleModel;

// Sets the object name by which Control finds the widget, and returns the same pointer so that a
// widget can be created, named and added in one expression.
template <class W> W* Named(W* w, int id)
{
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
}

} // namespace

CCncSaveSingle::CCncSaveSingle(CLaserReg& settings, const CConfigData& config, IInteraction& interaction, bool metric,
                               bool limited, const CString& fileName, const CString& filter, QWidget* parent)
    : CNcSaveDialog(interaction, fileName, filter, parent), settings_(settings),
      model_(settings, config, metric, limited)
{
    QWidget* panel = SidePanel();
    panel->setObjectName(QStringLiteral("id%1").arg(M::kTemplate));
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    auto* form = new QFormLayout;
    // Files the label under the control's id, so that UpdateControls can hide both; a label left
    // out of the map would stay beside an empty place.
    const auto row = [&](int id, const char* label, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(label), panel);
        labels_[id] = l;
        form->addRow(l, field);
    };
    auto* end = Named(new QComboBox(panel), M::kProgramEnd);
    end->addItems({QStringLiteral("M30"), QStringLiteral("M99")});
    // Index 0 is M30 and 1 is M99; a model value other than 1 shows M30.
    end->setCurrentIndex(model_.ProgramEnd == 1 ? 1 : 0);
    row(M::kProgramEnd, "End program with:", end);
    auto* number = Named(new QLineEdit(QString::number(model_.ProgramNumber), panel), M::kProgramNumber);
    row(M::kProgramNumber, "Program number:", number);
    auto* rotate = Named(new QComboBox(panel), M::kRotation);
    rotate->addItems({QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°")});
    // The index counts quarter turns. Clamping keeps an entry selected for a value out of range: 5
    // shows 270° and -1 shows 0°.
    rotate->setCurrentIndex(std::clamp(model_.Rotation, 0, 3));
    row(M::kRotation, "Rotate part:", rotate);
    auto* index = Named(new QComboBox(panel), M::kAutoIndex);
    index->addItems({QStringLiteral("None"), QStringLiteral("X +"), QStringLiteral("Y +"), QStringLiteral("X -"),
                     QStringLiteral("Y -")});
    index->setCurrentIndex(std::clamp(model_.AutoIndex, 0, 4));
    row(M::kAutoIndex, "Auto index mode:", index);
    // The edit and its unit label share one field of the form through this widget, which is why
    // UpdateControls has to show and hide the edit's parent too.
    auto* spacingRow = new QWidget(panel);
    auto* spacingLayout = new QHBoxLayout(spacingRow);
    spacingLayout->setContentsMargins(0, 0, 0, 0);
    auto* spacing = Named(new QLineEdit(Q(model_.SpacingText()), spacingRow), M::kSpacing);
    spacingLayout->addWidget(spacing);
    spacingLayout->addWidget(Named(new QLabel(Q(model_.UnitText()), spacingRow), M::kSpacingUnit));
    row(M::kSpacing, "Part spacing:", spacingRow);
    auto* count = Named(new QLineEdit(QString::number(model_.NumberOfParts), panel), M::kNumberOfParts);
    row(M::kNumberOfParts, "Number of parts:", count);
    column->addLayout(form);
    auto* unlimited = Named(new QCheckBox(QStringLiteral("Unlimited"), panel), M::kUnlimited);
    unlimited->setChecked(model_.Unlimited);
    column->addWidget(unlimited);
    auto* comments = Named(new QLineEdit(Q(model_.Comments), panel), M::kComments);
    auto* commentsForm = new QFormLayout;
    commentsForm->addRow(QStringLiteral("Comments:"), comments);
    column->addLayout(commentsForm);
    // The hook is passed as a pointer to the member and looked up at each click, so it may be set
    // or replaced after the dialog is built.
    const auto withButton = [&](int check, const char* text, int button, std::function<void()>* hook) {
        auto* line = new QHBoxLayout;
        line->addWidget(Named(new QCheckBox(QString::fromUtf8(text), panel), check), 1);
        auto* b = Named(new QPushButton(QStringLiteral("Settings..."), panel), button);
        connect(b, &QPushButton::clicked, this, [hook] {
            if (*hook)
                (*hook)();
        });
        line->addWidget(b);
        column->addLayout(line);
    };
    withButton(M::kPlasticCoated, "Plastic coated material", M::kPlasticSettings, &EditPvcSettings);
    withButton(M::kSlugCutUp, "Auto slug cut up", M::kSlugSettings, &EditSlugSettings);
    for (const auto& [id, text] :
         {std::pair{M::kCompleteFirst, "Complete all pierces first"},
          std::pair{M::kRaiseHead, "Raise head between pierces"}, std::pair{M::kRapidOnly, "Rapid pierces only"},
          std::pair{M::kIgnoreTabs, "Ignore part tabs"}, std::pair{M::kAlignHoles, "Align to holes (Vision System)"}})
        column->addWidget(Named(new QCheckBox(QString::fromUtf8(text), panel), id));
    column->addStretch(1);
    // Connected once all the controls exist, because UpdateControls casts and reads several of
    // them without a null check.
    for (int id : {int(M::kPlasticCoated), int(M::kSlugCutUp), int(M::kCompleteFirst), int(M::kUnlimited)})
        connect(static_cast<QCheckBox*>(Control(id)), &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(index, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    // The option boxes have not been set from the model yet, so this call writes their unchecked
    // state into PlasticCoated, SlugCutUp and CompleteFirst. Flags for these have to be set on the
    // model after construction.
    UpdateControls();
}

// The search goes through nested children, so it also reaches the spacing edit inside its row
// widget. Gives nullptr where no widget has the name.
QWidget* CCncSaveSingle::Control(int id) const { return findChild<QWidget*>(QStringLiteral("id%1").arg(id)); }

void CCncSaveSingle::ShowOptions()
{
    // The pairs hold copies of the flags, and this matters: setChecked can emit toggled, which
    // runs UpdateControls and writes boxes not yet set back into the model. With PlasticCoated and
    // SlugCutUp both true, checking the first box sets the model's SlugCutUp to false, but the
    // copy still checks the second box.
    for (auto [id, on] :
         {std::pair{int(M::kPlasticCoated), model_.PlasticCoated}, std::pair{int(M::kSlugCutUp), model_.SlugCutUp},
          std::pair{int(M::kCompleteFirst), model_.CompleteFirst}, std::pair{int(M::kRaiseHead), model_.RaiseHead},
          std::pair{int(M::kRapidOnly), model_.RapidOnly}, std::pair{int(M::kIgnoreTabs), model_.IgnoreTabs},
          std::pair{int(M::kAlignHoles), model_.AlignHoles}, std::pair{int(M::kUnlimited), model_.Unlimited}})
        static_cast<QCheckBox*>(Control(id))->setChecked(on);
    // A box whose state does not change emits no signal, so the controls are refreshed here in any
    // case.
    UpdateControls();
}

void CCncSaveSingle::UpdateControls()
{
    const auto checked = [this](int id) { return static_cast<QCheckBox*>(Control(id))->isChecked(); };
    // The model takes the current state before Shown and Enabled are asked; the other way round
    // they would answer for the state before the click.
    model_.PlasticCoated = checked(M::kPlasticCoated);
    model_.SlugCutUp = checked(M::kSlugCutUp);
    model_.CompleteFirst = checked(M::kCompleteFirst);
    model_.Unlimited = checked(M::kUnlimited);
    model_.AutoIndex = static_cast<QComboBox*>(Control(M::kAutoIndex))->currentIndex();
    for (int id : {int(M::kProgramEnd), int(M::kProgramNumber), int(M::kRotation), int(M::kAutoIndex), int(M::kSpacing),
                   int(M::kSpacingUnit), int(M::kNumberOfParts), int(M::kUnlimited), int(M::kPlasticCoated),
                   int(M::kPlasticSettings), int(M::kSlugSettings), int(M::kCompleteFirst), int(M::kRaiseHead),
                   int(M::kRapidOnly), int(M::kIgnoreTabs), int(M::kAlignHoles)}) {
        QWidget* w = Control(id);
        if (!w)
            continue;
        const bool shown = model_.Shown(id);
        w->setVisible(shown);
        w->setEnabled(model_.Enabled(id));
        // The form's field is the row widget, not the edit, so the row is hidden as well.
        if (id == M::kSpacing)
            w->parentWidget()->setVisible(shown);
        if (auto it = labels_.find(id); it != labels_.end())
            it->second->setVisible(shown);
    }
}

bool CCncSaveSingle::TakeValues()
{
    // Brings over the three piercing and material flags that drive the rules, Unlimited and the
    // index mode; the lines below read what UpdateControls leaves out.
    UpdateControls();
    const auto checked = [this](int id) { return static_cast<QCheckBox*>(Control(id))->isChecked(); };
    model_.RaiseHead = checked(M::kRaiseHead);
    model_.RapidOnly = checked(M::kRapidOnly);
    model_.IgnoreTabs = checked(M::kIgnoreTabs);
    model_.AlignHoles = checked(M::kAlignHoles);
    model_.ProgramEnd = static_cast<QComboBox*>(Control(M::kProgramEnd))->currentIndex();
    model_.Rotation = static_cast<QComboBox*>(Control(M::kRotation))->currentIndex();
    model_.Comments = CString(static_cast<QLineEdit*>(Control(M::kComments))->text().toStdU16String());
    for (auto [id, value] : {std::pair{int(M::kProgramNumber), &model_.ProgramNumber},
                             std::pair{int(M::kNumberOfParts), &model_.NumberOfParts}}) {
        auto* edit = static_cast<QLineEdit*>(Control(id));
        // A hidden number keeps the model's value, and so does the number of parts when Unlimited
        // is checked, so leftover text in those edits cannot stop the save.
        if (!model_.Shown(id) || (id == M::kNumberOfParts && model_.Unlimited))
            continue;
        if (!ReadInteger(edit, *value))
            return false;
    }
    // The model converts the text itself and returns false when it does not accept it; the focus
    // then goes to the edit for another try.
    if (model_.Shown(M::kSpacing) &&
        !model_.SetSpacingText(CString(static_cast<QLineEdit*>(Control(M::kSpacing))->text().toStdU16String()))) {
        interaction_.ShowMessage(u"Enter a number.", MessageKind::warning);
        Control(M::kSpacing)->setFocus();
        return false;
    }
    // Validated last, when the model holds all the values read above.
    return Passes(model_.Validate());
}

void CCncSaveSingle::Accepted(const CString& path) { model_.Apply(settings_, path); }

} // namespace tarnex::nc::ui

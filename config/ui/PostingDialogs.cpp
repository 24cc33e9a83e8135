/*
 * Builds the posting dialogs: three whose controls come from a model's rows, and one with six
 * blocks of NC code. The row dialogs share CRowsDialog: each makes its model first, then gives the
 * model's rows to Build, and later exchanges and enabling rules run over those same rows. The
 * custom code dialog moves its own boxes and edits to and from codes_, converting line ends on the
 * way.
 */
#include "config/ui/PostingDialogs.h"

#include "config/ui/ConfigDialogParts.h"

#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// Index i ties a box to its edit, to codes_[i] and to the place name in the caption. The box ids
// jump from 3033 to 3056, so they can't be counted up from the first.
constexpr int kCodeChecks[6] = {3029, 3030, 3031, 3032, 3033, 3056};
constexpr int kCodeEdits[6] = {3236, 3237, 3238, 3239, 3240, 3241};

} // namespace

QString ToCodeEdit(const CString& code)
{
    QString text = Q(code);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

CString FromCodeEdit(const QString& text)
{
    // Codes keep the line ends of the files they go into.
    QString code = text;
    // Reducing to "\n" first keeps a "\r\n" already there from growing into "\r\r\n": "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    code.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return CString(code.toStdU16String());
}

CRowsDialog::CRowsDialog(int resourceId, const QString& title, const QString& note, bool metric, QWidget* parent)
    : CDialogBase(resourceId, title, parent), metric_(metric), note_(note)
{}

void CRowsDialog::Build(const std::vector<CFormRow>& rows)
{
    // Only the address is kept, so the rows must live as long as the dialog. Derived constructors
    // can call Build only in their bodies, as their model doesn't exist yet while the base is
    // constructed.
    rows_ = &rows;
    auto* layout = new QVBoxLayout(this);
    if (!note_.isEmpty())
        layout->addWidget(new QLabel(note_, this));
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    BuildRows(*this, *grid, rows, metric_);
    WatchRows(*this, rows, metric_);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(*this));
    setMinimumWidth(440);
}

void CRowsDialog::DoDataExchange(CDataExchange& dx)
{
    if (rows_)
        ExchangeRows(dx, *rows_, metric_);
}

void CRowsDialog::UpdateControls()
{
    if (rows_)
        ApplyRowRules(*this, *rows_);
}

CDprnt::CDprnt(const std::array<CDprntInfo, 6>& lines, bool metric, QWidget* parent)
    : CRowsDialog(2524, QStringLiteral("RS-232 Text Output (DPRNT)"), {}, metric, parent), model_(lines)
{
    Build(model_.Rows());
}

// values_ is declared ahead of model_, so it is already filled when the model is made from it; the
// declarations must keep that order.
COptProbeSettings::COptProbeSettings(const config::ProbeValues& values, bool locateAtMax, bool edgeDetect, bool metric,
                                     QWidget* parent)
    : CRowsDialog(2530, QStringLiteral("Optical Probe Settings"), {}, metric, parent), values_(values),
      model_(values_, locateAtMax, edgeDetect)
{
    Build(model_.Rows());
}

CEdgeDetectArgs::CEdgeDetectArgs(const config::EdgeArgValues& values, bool metric, QWidget* parent)
    : CRowsDialog(2531, QStringLiteral("Edge Detection Macro Arguments"),
                  QStringLiteral("Optional arguments for Edge Detection macro call (G65 P9712)."), metric, parent),
      values_(values), model_(values_)
{
    Build(model_.Rows());
}

CCustomCode::CCustomCode(const std::array<CCustomCodeData, 6>& codes, QWidget* parent)
    : CDialogBase(2527, QStringLiteral("Custom NC Code"), parent), codes_(codes)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The custom NC code below will be insterted at the indicated location in all NC files."), this));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        checks_[size_t(i)] = new QCheckBox(Q(config::NcInsertionPlaces()[size_t(i)]), this);
        AddControl(kCodeChecks[i], checks_[size_t(i)]);
        edits_[size_t(i)] = new QPlainTextEdit(this);
        edits_[size_t(i)]->setObjectName(QStringLiteral("id%1").arg(kCodeEdits[i]));
        edits_[size_t(i)]->setTabChangesFocus(true);
        edits_[size_t(i)]->setMinimumHeight(60);
        // Blocks stand two to a row, each box right above its edit: i = 3 gives box row 2, edit
        // row 3, column 1.
        grid->addWidget(checks_[size_t(i)], i / 2 * 2, i % 2);
        grid->addWidget(edits_[size_t(i)], i / 2 * 2 + 1, i % 2);
        QObject::connect(checks_[size_t(i)], &QCheckBox::clicked, this, [this] { UpdateControls(); });
    }
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(*this));
    resize(620, 420);
}

void CCustomCode::DoDataExchange(CDataExchange& dx)
{
    for (size_t i = 0; i < 6; ++i) {
        // The text is saved for a box that is off too, so switching a code off doesn't lose it.
        if (dx.SaveAndValidate) {
            codes_[i].Enabled = checks_[i]->isChecked() ? 1 : 0;
            codes_[i].Code = FromCodeEdit(edits_[i]->toPlainText());
        } else {
            checks_[i]->setChecked(codes_[i].Enabled != 0);
            edits_[i]->setPlainText(ToCodeEdit(codes_[i].Code));
        }
    }
}

void CCustomCode::UpdateControls()
{
    for (size_t i = 0; i < 6; ++i)
        edits_[i]->setEnabled(checks_[i]->isChecked());
}

} // namespace tarnex::ui

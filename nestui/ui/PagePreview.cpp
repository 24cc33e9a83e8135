/*
 * Keeps a drawing pane, its on/off box and a column of text labels in step for a part page. The
 * page calls Show with functions that give the box, the drawing and the texts, and Show decides
 * whether they are used. Ticking the box stores the flag and runs the page's callback, which is
 * where the page can call Show again.
 */
#include "nestui/ui/PagePreview.h"

#include "config/LaserReg.h"
#include "platform/ui/DialogBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {

CPagePreview::CPagePreview(tarnex::ui::CExchangeHost& host, QWidget* parent, CLaserReg* settings,
                           std::function<void()> switched)
    : settings_(settings)
{
    side_ = new QVBoxLayout;
    pane_ = new tarnex::ui::CPreviewPane(parent);
    pane_->setMinimumSize(200, 160);
    side_->addWidget(pane_, 1);
    on_ = new QCheckBox(QStringLiteral("Preview  Part"), parent);
    host.AddControl(kPreviewOn, on_);
    on_->setChecked(settings_ && settings_->PartPreviewFlag != 0);
    // Connected after the first setChecked, so taking the stored state neither writes the flag nor
    // runs `switched`. The connection is tied to `parent`, not to this object, which must
    // therefore live as long as the box can be toggled.
    QObject::connect(on_, &QCheckBox::toggled, parent, [this, switched = std::move(switched)](bool on) {
        if (settings_)
            settings_->PartPreviewFlag = on ? 1 : 0;
        if (switched)
            switched();
    });
    side_->addWidget(on_);
    // The labels are made in the order in which Show lists its lines: size, extra text, then
    // notes.
    std::vector<int> ids = {kSize, kExtra};
    for (int i = 0; i < tarnex::nest::CPreviewTexts::kNoteCount; ++i)
        ids.push_back(kFirstNote + i);
    for (int id : ids) {
        auto* label = new QLabel(parent);
        host.AddControl(id, label);
        side_->addWidget(label);
        texts_.push_back(label);
    }
}

void CPagePreview::Show(const BoxFn& box, tarnex::ui::CPreviewPane::DrawFn draw,
                        const std::function<tarnex::nest::CPreviewTexts()>& texts)
{
    pane_->SetColours(settings_ ? settings_->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF,
                      settings_ ? settings_->GetColor(u"Part Preview", {}, 1) : 0);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    tarnex::nest::CPreviewTexts shown;
    // `box` is not asked while the preview is off, and `texts` only after it gave a box. Otherwise
    // `shown` stays as constructed, and its lines replace the labels' former texts.
    if (on_->isChecked() && box(minX, minY, maxX, maxY)) {
        pane_->SetObject(minX, minY, maxX, maxY, std::move(draw));
        shown = texts();
    } else {
        pane_->Clear();
    }
    std::vector<CString> lines = {shown.Size, shown.Extra};
    lines.insert(lines.end(), shown.Notes.begin(), shown.Notes.end());
    // Stops at the shorter of the two lists, so a differing number of notes does not index past
    // either.
    for (size_t i = 0; i < texts_.size() && i < lines.size(); ++i)
        texts_[i]->setText(QString::fromStdU16String(lines[i].Str()));
}

} // namespace tarnex::nestui::ui

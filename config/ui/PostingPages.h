#pragma once

#include "config/ui/ConfigRowsPage.h"

class QComboBox;
class QPlainTextEdit;

namespace tarnex::config {
class CConfigEditorModel;
class COlderPostModel;
class CPartialZPostModel;
class CSimplePost1Model;
class CSimplePost2Model;
} // namespace tarnex::config

namespace tarnex::ui {

// "Posting Options RV-10" and "Posting Options RV-30".
class COlderPost : public CConfigRowsPage {
public:
    COlderPost(int resourceId, const QString& caption, config::COlderPostModel& model,
               config::CConfigEditorModel& editor, bool metric, QWidget* parent = nullptr);

private:
    config::COlderPostModel& model_;
};

// The RV-20 family's posting page and "Posting Options RV70".
class CPartialZPost : public CConfigRowsPage {
public:
    CPartialZPost(int resourceId, const QString& caption, config::CPartialZPostModel& model, bool metric,
                  QWidget* parent = nullptr);

private:
    config::CPartialZPostModel& model_;
};

// "Posting Options - 1" of the generic post: the eight codes of one process at a time.
class CSimplePost1 : public CPropertyPageBase {
public:
    CSimplePost1(config::CSimplePost1Model& model, config::CConfigEditorModel& editor, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnSetActive() override;

private:
    void OnProcessChanged();
    void Shown(CString (&texts)[8]) const;

    config::CSimplePost1Model& model_;
    config::CConfigEditorModel& editor_;
    QComboBox* process_ = nullptr;
    QPlainTextEdit* texts_[8] = {};
    bool showing_ = false;
};

// "Posting Options - 2" of the generic post: the return position stays within the travel shown.
class CSimplePost2 : public CConfigRowsPage {
public:
    CSimplePost2(config::CSimplePost2Model& model, bool metric, QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

private:
    config::CSimplePost2Model& model_;
};

} // namespace tarnex::ui

#pragma once
// The confirmation before a company is deleted. The user may also name
// another company of the same code book that is to take the deleted one's
// place in the records that refer to it. Main thread only.
#include "kernel/base/UserRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QPixmap>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class TcrCheckBox;
class TcrEdit;

// The company browser's selection: a company of the code book, started at
// Rec; true with the chosen company in Rec. The company browser installs it;
// without one no company can be chosen.
using TSelectCompanyProc =
    std::function<bool(const QString& CodeBookName, bool Editable, const QString& Filter, TCompanyRec& Rec)>;
// Installs the selection and returns the one it replaces.
TSelectCompanyProc SetSelectCompany(TSelectCompanyProc Proc);

class TfrmRepairCompany : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmRepairCompany(QWidget* Owner = nullptr);
    ~TfrmRepairCompany() override;

    // True when the user answered Yes; aRepair is then the check box and
    // aNewId the company held in the dialog: the chosen replacement, or
    // aCompany's own identifier when none was chosen.
    static bool Execute(const TCompanyRec& aCompany, bool& aRepair, uint32_t& aNewId);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The company browser over the code book, started at the dialog's company.
    void SelectCompanyClick();
    // Frames of the question picture; 0 when it could not be loaded.
    int AnimationFrameCount() const { return FFrameCount; }
    int AnimationFrame() const { return FFrame; }

    TCompanyRec FCompany;
    bool FRepair = false;

    QLabel* lblMessage = nullptr;
    QLabel* imgAnimation = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    TcrCheckBox* chbRepair = nullptr;
    TcrEdit* edCompany = nullptr;
    QToolButton* btnCompany = nullptr;
    QTimer tmrAnimation;

private:
    void nextFrame();
    QPixmap FAnimation;
    int FFrameCount = 0;
    int FFrame = 0;
};

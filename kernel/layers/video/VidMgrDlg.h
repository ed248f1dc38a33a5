#pragma once
// TfrmVidMgr: the name and description of a video manager. A new manager's
// name is checked on OK (given, a valid table name of the session, not yet
// a table of the video database); an existing manager's name is shown
// read-only and only its description is edited. Main thread only.
#include "kernel/forms/BaseForm.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmVidMgr : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmVidMgr(QWidget* Owner = nullptr);
    ~TfrmVidMgr() override;

    // Longest name and description a manager may have.
    static constexpr int NameLength = 40;
    static constexpr int DescLength = 80;

    // Shows the dialog with the given values; New allows (and checks) the
    // name. True with the edited values when confirmed.
    static bool Execute(QString& aName, QString& aDesc, bool New);

    void Setup(const QString& aName, const QString& aDesc, bool New);
    // OK's checks in order; false with the warning shown and the focus on
    // the name, the dialog staying open.
    bool CheckName();
    QString Name() const;
    QString Desc() const;

    // The modal run goes through the program's dialog seam.
    bool DoExecute() override;

    QLabel* lblName = nullptr;
    QLabel* lblDesc = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtDesc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    bool FNew = false;
};

#pragma once
// TfrmTabOrder: puts the input components of one container into the order
// in which the keyboard focus visits them. The mask designer opens it for
// the active page of the mask; it works on any widget that holds controls.
// Listed are the windowed controls (focusable child widgets) and the
// interactive visual design components of the source, sorted by their tab
// order; OK gives each its list position. Main thread only.
#include "kernel/forms/BaseForm.h"

#include <QPointer>
#include <functional>

class QToolButton;
class QPushButton;
class TcrTreeView;

class TfrmTabOrder : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmTabOrder(QWidget* Owner = nullptr);
    ~TfrmTabOrder() override;

    // Shows the dialog modally for Source; true when it closed with OK.
    static bool Execute(QWidget* aSource);
    // Runs once the dialog is on screen (tests answer it here).
    static std::function<void(TfrmTabOrder&)> OnShownForTest;

    void SetSource(QWidget* Value) { FSource = Value; }
    // The listed controls in list order.
    QList<QWidget*> ListedControls();
    QString NodeText(int Index);
    void SelectNodes(const QList<int>& Indexes);
    void MoveUpClick();
    void MoveDownClick();
    void OkClick();
    void UpdateButtons();
    // Lists the source's controls (the modal run calls it first).
    void BeforeExecute() override;

    TcrTreeView* trvTabOrder = nullptr;
    QToolButton* sbtMoveUp = nullptr;
    QToolButton* sbtMoveDown = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShown() override;

private:
    void Fill();

    QPointer<QWidget> FSource;
    QMetaObject::Connection FSelectionWatch;
};

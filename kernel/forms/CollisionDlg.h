#pragma once
// The question what to do with a record that already exists in the target of
// an import or a copy: overwrite, skip or insert it, this once or for all the
// following ones, or stop.
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/Progress.h"

#include <QStringList>
#include <array>

class QFrame;
class QPushButton;
class TcrMemo;

class TCollisionDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TCollisionDlg(QWidget* Owner = nullptr);

    // Asks, offering only the answers of SolEnabled; SolNames caption the
    // overwrite, skip and insert answers in this order (further names are
    // ignored, missing ones keep "Přepsat", "Přeskočit", "Přidat"). An empty
    // TableName shows no file line. csNone when the window was closed
    // without an answer.
    static TCollisionSolution Execute(const QString& WndCaption, const QString& TableName, const QString& Info,
                                      TCollisionSolutions SolEnabled);
    static TCollisionSolution Execute(const QString& WndCaption, const QString& TableName, const QString& Info,
                                      TCollisionSolutions SolEnabled, const QStringList& SolNames);

    TcrMemo* memTableName;
    TcrMemo* memInfo;
    QFrame* Panel2;
    QPushButton* OverwriteBtn;
    QPushButton* SkipBtn;
    QPushButton* InsertBtn;
    QPushButton* OverwriteAllBtn;
    QPushButton* SkipAllBtn;
    QPushButton* InsertAllBtn;
    QPushButton* AbortBtn;

    TCollisionSolution Result() const { return FResult; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Lays the offered answers out in columns from the right.
    void FormShow();
    // Places or hides one column; returns the left of the next one.
    int PlaceColumn(QPushButton* Single, QPushButton* All, TCollisionSolution SingleSol,
                    TCollisionSolution AllSol, const QString& Name, int Left);
    void Answer(TCollisionSolution Solution, int ModalResult);

    TCollisionSolution FResult = csNone;
    TCollisionSolutions FEnabled;
    std::array<QString, 3> FNames;
    bool FLaidOut = false;
};

/*
 * Shows a modal question and returns the answer behind the button pressed. Execute fills in the
 * texts, the enabled answers and the captions before the dialog is shown; the first show event
 * then runs FormShow, which sizes the window and places the buttons from that state. A click goes
 * through Answer, which stores the solution and closes the dialog, and Execute reads it back from
 * FResult. The order matters: captions or answers changed after the first show no longer reach the
 * layout.
 */
#include "kernel/forms/CollisionDlg.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"

#include <QFrame>
#include <QPushButton>

namespace {

constexpr int FormWidth = 543;
constexpr int FormHeight = 148;
constexpr int TableNameHeight = 22;
constexpr int PanelHeight = 90;
constexpr int ButtonWidth = 115;
constexpr int ButtonHeight = 23;
constexpr int ColumnStep = 120;
constexpr int SecondRowHeight = 25;

const QColor MemoColor(235, 235, 235);

// The read-only memos of the dialog keep their light grey whatever their
// state.
class TGreyMemo : public TcrMemo
{
public:
    // UpdateStateColor is called from this constructor because a virtual call made while TcrMemo
    // itself is being constructed cannot reach the ApplyStateColor below.
    explicit TGreyMemo(QWidget* Parent) : TcrMemo(Parent)
    {
        SetReadOnly(true);
        UpdateStateColor();
    }

protected:
    void ApplyStateColor() override
    {
        QPalette p = palette();
        p.setColor(QPalette::Base, MemoColor);
        p.setColor(QPalette::Window, MemoColor);
        setPalette(p);
    }
};

QPushButton* makeButton(QWidget* Parent, const char* Name, const QString& Caption, int Left, int Top)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setGeometry(Left, Top, ButtonWidth, ButtonHeight);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then pick
    // an answer such as overwriting by accident.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TCollisionDlg::TCollisionDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("CollisionDlg"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(FormWidth, FormHeight);

    memTableName = new TGreyMemo(this);
    memTableName->setObjectName(QStringLiteral("memTableName"));
    memInfo = new TGreyMemo(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Positions are relative to Panel2. For the six answer buttons only the top lasts, since
    // PlaceColumn sets the left anew; Abort keeps its left and gets a new top in FormShow.
    OverwriteBtn = makeButton(Panel2, "OverwriteBtn", QStringLiteral("Přepsat"), 180, 6);
    SkipBtn = makeButton(Panel2, "SkipBtn", QStringLiteral("Přeskočit"), 301, 6);
    InsertBtn = makeButton(Panel2, "InsertBtn", QStringLiteral("Přidat"), 422, 6);
    OverwriteAllBtn = makeButton(Panel2, "OverwriteAllBtn", QStringLiteral("Přepsat vše"), 180, 31);
    SkipAllBtn = makeButton(Panel2, "SkipAllBtn", QStringLiteral("Přeskočit vše"), 301, 31);
    InsertAllBtn = makeButton(Panel2, "InsertAllBtn", QStringLiteral("Přidat vše"), 422, 31);
    AbortBtn = makeButton(Panel2, "AbortBtn", QStringLiteral("Přerušit"), 422, 60);

    // The modal result only separates Abort from the rest; skipping also counts as accepted.
    // Callers of Execute tell the answers apart by the solution.
    const auto answer = [this](QPushButton* Button, TCollisionSolution Solution, int ModalResult) {
        connect(Button, &QPushButton::clicked, this, [this, Solution, ModalResult] { Answer(Solution, ModalResult); });
    };
    answer(OverwriteBtn, csOverwrite, QDialog::Accepted);
    answer(OverwriteAllBtn, csOverwriteAll, QDialog::Accepted);
    answer(SkipBtn, csSkip, QDialog::Accepted);
    answer(SkipAllBtn, csSkipAll, QDialog::Accepted);
    answer(InsertBtn, csInsert, QDialog::Accepted);
    answer(InsertAllBtn, csInsertAll, QDialog::Accepted);
    answer(AbortBtn, csAbort, QDialog::Rejected);

    // These captions stand for names that a caller of the longer Execute leaves out.
    FNames = {OverwriteBtn->text(), SkipBtn->text(), InsertBtn->text()};
}

TCollisionSolution TCollisionDlg::Execute(const QString& WndCaption, const QString& TableName, const QString& Info,
                                          TCollisionSolutions SolEnabled)
{
    // Here the insert answer is captioned "Přečíslovat", not the "Přidat" set in the constructor,
    // and its second button becomes "Přečíslovat vše".
    return Execute(WndCaption, TableName, Info, SolEnabled,
                   {QStringLiteral("Přepsat"), QStringLiteral("Přeskočit"), QStringLiteral("Přečíslovat")});
}

TCollisionSolution TCollisionDlg::Execute(const QString& WndCaption, const QString& TableName, const QString& Info,
                                          TCollisionSolutions SolEnabled, const QStringList& SolNames)
{
    TCollisionDlg dialog;
    dialog.setWindowTitle(WndCaption);
    if (TableName.isEmpty())
        dialog.memTableName->hide();
    else
        dialog.memTableName->setPlainText(QStringLiteral("Soubor: ") + TableName);
    dialog.memInfo->setPlainText(Info);
    dialog.FEnabled = SolEnabled;
    for (int i = 0; i < 3 && i < SolNames.size(); ++i)
        dialog.FNames[static_cast<size_t>(i)] = SolNames.at(i);
    TAplikRes::ExecDialog(dialog);
    // The result of ExecDialog is not used: closing the window leaves FResult at its initial
    // csNone, while the Abort button gives csAbort.
    return dialog.FResult;
}

void TCollisionDlg::showEvent(QShowEvent* e)
{
    // A dialog can get further show events, so the flag keeps the layout to the first one.
    if (!FLaidOut) {
        FLaidOut = true;
        FormShow();
    }
    TxForm::showEvent(e);
}

// A column is dropped only when both its answers are off; the unchanged Left then lets the next
// column take its place. With one answer on, the other button stays visible but disabled.
int TCollisionDlg::PlaceColumn(QPushButton* Single, QPushButton* All, TCollisionSolution SingleSol,
                               TCollisionSolution AllSol, const QString& Name, int Left)
{
    Single->setEnabled(FEnabled.Contains(SingleSol));
    Single->setText(Name);
    All->setEnabled(FEnabled.Contains(AllSol));
    All->setText(Name + QStringLiteral(" vše"));
    if (!Single->isEnabled() && !All->isEnabled()) {
        Single->hide();
        All->hide();
        return Left;
    }
    Single->move(Left, Single->y());
    All->move(Left, All->y());
    return Left - ColumnStep;
}

void TCollisionDlg::FormShow()
{
    // Both cuts leave the info memo 36 high: 148 - 90 - 22 with everything shown, and 101 - 65 - 0
    // without the file line and the second row.
    int height = FormHeight;
    int panelHeight = PanelHeight;
    const bool anyAll = FEnabled.Contains(csOverwriteAll) || FEnabled.Contains(csSkipAll) ||
                        FEnabled.Contains(csInsertAll);
    if (!anyAll) {
        panelHeight -= SecondRowHeight;
        height -= SecondRowHeight;
    }
    // isHidden tells whether hide() was called, as Execute does for an empty table name; isVisible
    // would also depend on the window being shown.
    const bool fileLine = !memTableName->isHidden();
    if (!fileLine)
        height -= TableNameHeight;
    setFixedSize(FormWidth, height);
    const int infoTop = fileLine ? TableNameHeight : 0;
    memTableName->setGeometry(0, 0, FormWidth, TableNameHeight);
    memInfo->setGeometry(0, infoTop, FormWidth, height - panelHeight - infoTop);
    Panel2->setGeometry(0, height - panelHeight, FormWidth, panelHeight);
    // Anchored to the bottom of the panel.
    AbortBtn->move(AbortBtn->x(), panelHeight - (PanelHeight - 60));

    AbortBtn->setEnabled(FEnabled.Contains(csAbort));
    const int w = Panel2->width();
    // With a panel 543 wide the columns start at 423, 303 and 183. If inserting is not offered,
    // skipping moves to 423 and overwriting to 303.
    int left = w - ColumnStep;
    left = PlaceColumn(InsertBtn, InsertAllBtn, csInsert, csInsertAll, FNames[2], left);
    left = PlaceColumn(SkipBtn, SkipAllBtn, csSkip, csSkipAll, FNames[1], left);
    PlaceColumn(OverwriteBtn, OverwriteAllBtn, csOverwrite, csOverwriteAll, FNames[0], left);
    // PlaceColumn leaves a disabled "vše" button visible beside an enabled single one. Without the
    // second row these would overlap Abort, which has moved up to 35 while they stand at 31.
    if (!anyAll) {
        OverwriteAllBtn->hide();
        SkipAllBtn->hide();
        InsertAllBtn->hide();
    }
}

void TCollisionDlg::Answer(TCollisionSolution Solution, int ModalResult)
{
    // Stored before done(), which ends the modal run and lets Execute read it.
    FResult = Solution;
    done(ModalResult);
}

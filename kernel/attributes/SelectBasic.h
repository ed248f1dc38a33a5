#pragma once
// The basic selection: objects of the active graphic file chosen by kind,
// level, creating and updating user and creation and update time, through
// one SQL condition (SelectBasicCondition.h), ending with the selection-result
// step (SelectResult.h). Reached by the class name "TSelectBasicDlg".
#include "kernel/attributes/SelectBasicCondition.h"
#include "kernel/attributes/SelectResult.h"
#include "kernel/forms/BaseForm.h"

#include <functional>

class QPushButton;
class QRadioButton;
class QTabWidget;
class QBoxLayout;
class QWidget;
class QGroupBox;
class QCheckBox;
class TcrTreeView;
class TcrDateEdit;
class TcrTimeEdit;
struct TVirtualNode;

// The data of every node of the four trees. Group nodes (the folders of the
// level names) carry no value: they are told apart by Group, never by Id,
// because a level may be numbered 0.
struct TSelectNode
{
    QString Text;
    int32_t Id = 0;
    bool Group = false;
};

// The trees of the selection dialogs: nodes of TSelectNode with tri-state
// check boxes (AddSelectNode adds one ticked), multi-selection and lines,
// showing each node's text and kept by TSelectBasicDlg::NodeName.
TcrTreeView* NewSelectTree(const QString& Name, QWidget* Parent);
TVirtualNode* AddSelectNode(TcrTreeView* Tree, TVirtualNode* Parent, const QString& Text, int32_t Id, bool Group);
// The root "Uživatelé" with one ticked child per user of the administration.
void FillSelectUsers(TcrTreeView* Tree);
// The root's state and the values of the fully ticked nodes.
TSelectTreeState SelectTreeState(TcrTreeView* Tree);
bool SelectTreeUnticked(TcrTreeView* Tree);
// A row of a check box, a date and a time editor (the time at 0) added to
// Box; the editors tick the box while Ticking answers true.
struct TSelectDateRow
{
    QCheckBox* Check = nullptr;
    TcrDateEdit* Date = nullptr;
    TcrTimeEdit* Time = nullptr;
};
TSelectDateRow AddSelectDateRow(QWidget* Panel, QBoxLayout* Box, const QString& CheckName, const QString& Caption,
                                const QString& DateName, const QString& TimeName, const std::function<bool()>& Ticking);
// A history panel named Name: the users tree Prefix + "UsersTree" and the
// rows "datum od" and "datum do" (Prefix + "FromChk", Prefix +
// "DateFromEdi", Prefix + "TimeFromEdi", and the same with "To").
struct TSelectHistoryPanel
{
    QGroupBox* Panel = nullptr;
    TcrTreeView* Tree = nullptr;
    TSelectDateRow From;
    TSelectDateRow To;
};
TSelectHistoryPanel NewSelectHistoryPanel(QWidget* Parent, const QString& Name, const QString& Caption,
                                          const QString& Prefix, const std::function<bool()>& Ticking);
// The same, kept in a dialog's fields.
QGroupBox* NewSelectHistoryPanel(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Prefix,
                                 const std::function<bool()>& Ticking, TcrTreeView*& Tree, QCheckBox*& FromChk,
                                 TcrDateEdit*& DateFrom, TcrTimeEdit*& TimeFrom, QCheckBox*& ToChk,
                                 TcrDateEdit*& DateTo, TcrTimeEdit*& TimeTo);
// The first tree of Checks whose root is unticked: its warning, its page
// shown, the focus on it; false then. Trees without nodes are passed over.
struct TSelectRootCheck
{
    TcrTreeView* Tree;
    QString Warning;
    QWidget* Page;
};
bool SelectRootsTicked(QTabWidget* Pages, const QList<TSelectRootCheck>& Checks);
// The date and time of a ticked bound; none when unticked.
std::optional<TDateTime> SelectDateTimeBound(const QCheckBox* Check, const TcrDateEdit* Date, const TcrTimeEdit* Time);

class TSelectBasicDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSelectBasicDlg(QWidget* Owner = nullptr);
    ~TSelectBasicDlg() override;

    // Asks the graphic-file layer for its active file (with the layer's own
    // message when there is none) and runs the dialog on it; true on OK.
    static bool Execute();

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    QTabWidget* PageControl;
    QWidget* BasicSht;
    QWidget* HistorySht;
    TcrTreeView* KindTree;
    TcrTreeView* LevelTree;
    QGroupBox* CreatePnl;
    TcrTreeView* CreationUsersTree;
    QCheckBox* CreationFromChk;
    TcrDateEdit* CreationDateFromEdi;
    TcrTimeEdit* CreationTimeFromEdi;
    QCheckBox* CreationToChk;
    TcrDateEdit* CreationDateToEdi;
    TcrTimeEdit* CreationTimeToEdi;
    QGroupBox* UpdatePnl;
    TcrTreeView* UpdateUsersTree;
    QCheckBox* UpdateFromChk;
    TcrDateEdit* UpdateDateFromEdi;
    TcrTimeEdit* UpdateTimeFromEdi;
    QCheckBox* UpdateToChk;
    TcrDateEdit* UpdateDateToEdi;
    TcrTimeEdit* UpdateTimeToEdi;

    // The dialog runs through the seam of modal dialogs, so tests answer it.
    bool DoExecute() override;

    // What the dialog's controls say, for the condition.
    TSelectBasicState State() const;
    // The nodes' check states and names as kept in the configuration.
    static QString NodeName(const TSelectNode& Node);
    static TSelectNode* Node(const TcrTreeView* Tree, TVirtualNode* N);

    void FormShow();
    void FormHide();
    void OkBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    TcrTreeView* newTree(const QString& Name, QWidget* Parent);
    QList<TcrTreeView*> trees() const;
    // Every ticked tree root, or the warning on the page of the first that is not.
    bool checkRoots();
    void treeKeySpace(TcrTreeView* Tree);
    void fillLevels(TVirtualNode* Root);
    void fillUsers(TcrTreeView* Tree);
    TVirtualNode* addNode(TcrTreeView* Tree, TVirtualNode* Parent, const QString& Text, int32_t Id, bool Group);
    QString configSection() const;

    // Set at the end of showing: editors tick their boxes only from then on.
    bool FRun = false;
};

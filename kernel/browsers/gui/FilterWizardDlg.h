#pragma once
// The filter wizard: the dialog in which the user puts a browser's filter
// together, kept as a settings template of the filter mode (its group is the
// browser's name). The condition tree of the filter model sits beside a text
// box with the filter text; ticking a condition asks for its value with the
// prompt or picker that fits the field's type, and the text is rebuilt after
// every change. The user may also type the text by hand; it then no longer
// follows the tree until a condition changes (after a question).
//
// The tree shows the filter model's own nodes: each tree node holds a pointer
// to its TFilterNode, valid until the next LoadTemplateData rebuilds both.
// The dialog hands back the stored filter only; the browser applies its text
// through the data source's filter, which takes one condition and refuses
// anything else. Main thread only.
#include "kernel/browsers/FilterConditions.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/TemplateDlg.h"

#include <QString>

class QFrame;
class QPainter;
class QPlainTextEdit;
class QSplitter;

class TFilterWizardDlg : public TTemplateDlg, public TFilterWizard
{
    Q_OBJECT

public:
    explicit TFilterWizardDlg(QWidget* Owner = nullptr);
    ~TFilterWizardDlg() override;

    // Runs the wizard over the columns of a browser (Fields and Wizards
    // parallel, one entry per column); true when the user confirmed, with
    // the access, name and stored filter of the result in Filter.
    static bool Execute(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                        TTemplateCfg& Filter);
    // The columns the tree is built of; Execute sets them before the show.
    void SetFields(const TidaFields& Fields, const TWizardFields& Wizards);

    // Rebuilds the tree from a stored filter (empty: nothing ticked) and
    // shows its text as stored.
    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    // The inherited menu update; OK only while the text box holds a text.
    void UpdateTemplateMenu() override;

    // The value entry of a condition whose box changed (nothing while the
    // tree is built): a ticked condition asks for its value, a hand-typed
    // text asks before it is replaced; a cancel leaves the condition as it
    // was, box included.
    void TreeChecked(PVirtualNode Node);
    // The focused condition: asked again when ticked, else ticked.
    void TreeDblClick();
    // Space toggles the selected conditions besides the focused one (the
    // tree toggles that one itself).
    void TreeKeyUp(int Key);
    // Every change of the text box: the text counts as typed by hand.
    void FilterEdiChange();
    // The prompt of a date or time condition by its key, titled Caption;
    // true with the entered value in the condition. The "not entered" keys
    // ask nothing.
    bool EditDateCondition(const QString& Caption, TFilterNode& Condition);

    // The model behind the tree, and a tree node's model node.
    TFilterTree& Model() { return FTree; }
    TFilterNode* NodeData(PVirtualNode Node) const;
    // The tree node of a field's condition (Key empty: the field's node).
    PVirtualNode FindNode(const QString& FieldName, const QString& Key = QString());
    bool Original() const { return FOriginal; }

    QSplitter* FlatSplitter1 = nullptr;
    QFrame* pnlSQLMem = nullptr;
    QPlainTextEdit* FilterEdi = nullptr;
    QFrame* pnlConditions = nullptr;
    TcrTreeView* Tree = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void TreeGetText(PVirtualNode Node, TVSTTextType TextType, QString& CellText);
    void TreePaintText(QPainter& Canvas, PVirtualNode Node, TVSTTextType TextType);
    void TreeInitNode(PVirtualNode Node, TVirtualNodeInitStates& InitialStates);
    void TreeCompareNodes(PVirtualNode Node1, PVirtualNode Node2, int& Result);
    void TreeFreeNode(PVirtualNode Node);
    void AddNodes(PVirtualNode Parent, TFilterNode& Node);
    // Sets the field node above Node active when a condition below it is.
    void UpdateFieldActive(PVirtualNode Node);
    void BuildFilterText();
    // Asks for the value of a condition just ticked, by its field's type;
    // true with the value entered (or none needed).
    bool AskValue(TFilterNode& Condition);
    // Puts a box back without running the value entry.
    void SetCheckedQuietly(PVirtualNode Node, bool Checked);

    bool FLoading = false;
    // Set while the value entry runs, so that boxes it puts back do not
    // start it again.
    bool FChecking = false;
    TidaFields FFields;
    TWizardFields FWizards;
    bool FOriginal = false;
    TFilterTree FTree;
};

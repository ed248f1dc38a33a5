#pragma once
// "Automatická tvorba": the dialog in which the user sets the rules of an
// automatic creation along a guiding line (what to make, on which level,
// where and how wide), the stations along the line and each rule's start
// and stop marks at them. The rules are kept as named templates of the
// group "AutoCreate"; stations and marks start anew from the line's two
// ends. The table shows the rules as columns and the data as rows, over a
// model of our own; its logic lives in TAutoCreateRules. Main thread only.
#include "kernel/forms/TemplateDlg.h"
#include "kernel/layers/grf/AutoCreateRules.h"

#include <QAbstractTableModel>
#include <functional>

class QAction;
class QMenu;
class QTableView;

class TAutoCreateModel : public QAbstractTableModel
{
public:
    // The rows before the stations: level, kind, placement, distance, width.
    static constexpr int FixedRows = 5;
    explicit TAutoCreateModel(TAutoCreateRules& Rules, QObject* Parent = nullptr);
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    // The images of a station cell: start (left) and stop (right); -1 none.
    QPair<int, int> MarkImages(int Rule, int Stat) const;
    void Reset();
    void Changed();

private:
    TAutoCreateRules& FRules;
};

class TAutoCreateDlg : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TAutoCreateDlg(QWidget* Owner = nullptr);

    // Runs the dialog over the guiding line; true with the rules document
    // in Rules (null otherwise) when the user confirmed it.
    static bool Execute(const TDynCoordFArray& Line, IXmlDocumentPtr& Rules);
    // Called once the dialog is shown, in place of a person (tests).
    static std::function<void(TAutoCreateDlg&)> OnShownForTest;

    TAutoCreateRules Rules;
    TAutoCreateModel* Model = nullptr;
    QTableView* Tree = nullptr;
    QMenu* RulesMnu = nullptr;
    QMenu* StationsMnu = nullptr;
    QAction* A_RuleInsert = nullptr;
    QAction* A_RuleAdd = nullptr;
    QAction* A_RuleDelete = nullptr;
    QAction* A_RuleClear = nullptr;
    QAction* A_SignSelectRule = nullptr;
    QAction* A_SignDeselectRule = nullptr;
    QAction* A_StanDim = nullptr;
    QAction* A_StanInsert = nullptr;
    QAction* A_StanInsertLine = nullptr;
    QAction* A_StanDelete = nullptr;
    QAction* A_StanDeleteEmpty = nullptr;
    QAction* A_StanClear = nullptr;

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    void UpdateTemplateMenu() override;

    // The focused cell as rule (-1: column 0) and row.
    int FocusedRule() const;
    int FocusedRow() const;
    void Focus(int Row, int Column);
    // The reaction of a cell to a click, a double-click or Space.
    void CellAction(int Row, int Column, bool Stop);
    // The popup menu's items, built from the enabled actions.
    QList<QAction*> PopupItems() const;

    void A_RuleInsertExecute();
    void A_RuleAddExecute();
    void A_RuleDeleteExecute();
    void A_RuleClearExecute();
    void A_StanDimExecute();
    void A_StanInsertExecute();
    void A_StanDeleteExecute();

protected:
    void FormShow() override;
    bool FormCloseQuery(int& r) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    QAction* NewAction(const char* Name, const QString& Caption, const QString& Hint, void (TAutoCreateDlg::*Run)());
    void Changed();
};

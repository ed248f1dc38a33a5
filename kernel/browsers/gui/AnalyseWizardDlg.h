#pragma once
// Analyses of a browser's records: a recipe (root "Analyse", children
// "Agregate" with the grouping fields and "Sum" with the summed fields, each
// field an element of its name with "Sort", "Sum", "Interval" and
// "Agregation") kept as a settings template of mode tmAnalyse in the
// browser's group. AddAnalyse turns a recipe and a data source into an HTML
// table of one row per combination of grouping values, with subtotal and
// total rows; the wizard edits a recipe.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <QString>

class THtmlReport;
class TcrTreeView;
class QPushButton;

// One field of a recipe (and one row of the wizard's lists).
struct TAnalyseItem
{
    TSort Sort = sUnsorted;
    bool Sum = false;       // grouping fields: a subtotal row after each group
    int FieldIndex = -1;    // the field's position in the data source (the wizard: in its fields)
    double Interval = 0;    // grouping fields: width of the value classes; 0 exact values
    TAgregationType Agregation = agList;
    bool operator==(const TAnalyseItem&) const = default;
};
using TAnalyseItems = QList<TAnalyseItem>;

class TAnalyseWizardDlg : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TAnalyseWizardDlg(QWidget* Owner = nullptr);
    ~TAnalyseWizardDlg() override;

    // Edits Analyse over Fields and their descriptions; true when confirmed.
    static bool Execute(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                        TTemplateCfg& Analyse);
    // Appends the analysis of Recipe over every record of DataSource to
    // Report (the caller shows it). Recipe errors add a paragraph saying so
    // instead of the table; an interruption keeps the rows counted so far.
    static void AddAnalyse(THtmlReport& Report, const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                           const IXmlDocumentPtr& Recipe, bool Numbered);
    // Whether a field of that type and description takes part in analyses.
    static bool Eligible(const TidaField& Field, const TWizardField& Wizard);
    // A recipe's number attribute as text: "." and "," both read as the
    // decimal separator, so recipes read the same for every user.
    static double ReadInterval(const IXmlNodePtr& Element);
    // A recipe's whole-number attribute ("True" reads as 1, so a sort
    // written as a flag reads as ascending) and its flag attribute.
    static int ReadIntAttribute(const IXmlNodePtr& Element, const QString& Name, int Default);
    static bool ReadBoolAttribute(const IXmlNodePtr& Element, const QString& Name);

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    void UpdateTemplateMenu() override;

    // The rows of the three lists.
    TAnalyseItems DbItems() const { return FDb; }
    TAnalyseItems AgrItems() const { return FAgr; }
    TAnalyseItems SumItems() const { return FSum; }
    const TidaFields& Fields() const { return FFields; }
    void SetFields(const TidaFields& Fields, const TWizardFields& Wizards);

    // Moves the selected rows of one list to the end of another and back.
    void AgrAddBtnClick();
    void AgrDeleteBtnClick();
    void SumAddBtnClick();
    void SumDeleteBtnClick();
    // Order buttons: onto the first, the row before, the row after, the last.
    enum TMoveTo { mtTop, mtUp, mtDown, mtBottom };
    void MoveAgr(TMoveTo To);
    void MoveSum(TMoveTo To);
    // The double click on a cell of the lists.
    void AgrCellDoubleClick(int Row, int Column);
    void SumCellDoubleClick(int Row, int Column);

    TcrTreeView* DbTree = nullptr;
    TcrTreeView* AgrTree = nullptr;
    TcrTreeView* SumTree = nullptr;
    QPushButton* AgrAddBtn = nullptr;
    QPushButton* AgrDeleteBtn = nullptr;
    QPushButton* AgrTopBtn = nullptr;
    QPushButton* AgrUpBtn = nullptr;
    QPushButton* AgrDownBtn = nullptr;
    QPushButton* AgrBottomBtn = nullptr;
    QPushButton* SumAddBtn = nullptr;
    QPushButton* SumDeleteBtn = nullptr;
    QPushButton* SumTopBtn = nullptr;
    QPushButton* SumUpBtn = nullptr;
    QPushButton* SumDownBtn = nullptr;
    QPushButton* SumBottomBtn = nullptr;

    // The selected rows of a list (indices, ascending) and selecting them.
    static QList<int> SelectedRows(TcrTreeView* Tree);
    static void SelectRows(TcrTreeView* Tree, const QList<int>& Rows);

protected:
    bool FormCloseQuery(int& r) override;

private:
    void refill();
    void moveBetween(TcrTreeView* FromTree, TAnalyseItems& From, TcrTreeView* ToTree, TAnalyseItems& To);
    void moveWithin(TcrTreeView* Tree, TAnalyseItems& Items, TMoveTo To);
    QString cellText(const TAnalyseItem& Item, int Kind, int Column) const;
    void updateButtons();

    TidaFields FFields;
    TWizardFields FWizards;
    bool FOriginal = false;
    TAnalyseItems FDb;
    TAnalyseItems FAgr;
    TAnalyseItems FSum;
};

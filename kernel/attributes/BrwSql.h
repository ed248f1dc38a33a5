#pragma once
// The browser of a stored SQL query's result. The query runner of the
// graphic-file layer copies the result into a temporary table; when its
// first columns after the row number identify graphic objects (Kind, Level,
// Specif, Number), the browser opens in selection mode: the rows the user
// marks go into a marking table of their own, and their objects become, or
// are combined with, the layer's selection. Otherwise it only shows the
// rows. Values of the coded column types are shown decoded. Main thread only.
#include "kernel/attributes/SelectResult.h"
#include "kernel/browsers/gui/BrwMulti.h"

class QFrame;
class QRadioButton;

class TbrwSql : public TbrwMulti
{
    Q_OBJECT

public:
    explicit TbrwSql(QWidget* Owner = nullptr);
    ~TbrwSql() override;

    // Shows the rows, without the selection panel.
    static void Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserCaption, const QString& BrowserName);
    // The selection mode; false when the user cancelled the browser.
    static bool MultiSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                            const QString& BrowserName, const QString& BrowserCaption);
    // The creator "TbrwSql" with "MultiSelect", "DataSource", "Wizards",
    // "Caption" and "Name", as the query runner passes them.
    static void Register();

    // The inherited hook first, then the display text of the column's type.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    // Whether the browser shows values of that column type decoded.
    static bool DecodedType(TWizardDataType Type);

    // How the marked objects meet the current selection, by the radio buttons.
    TSelectCombine Combine() const;

    // Tests see the marking table's name through this (empty outside a run).
    QString MarkingTableName() const { return FMarkingTable; }

    QFrame* pnlSelect = nullptr;
    QRadioButton* rbtNew = nullptr;
    QRadioButton* rbtDisjunction = nullptr;
    QRadioButton* rbtConjunction = nullptr;

private:
    bool RunMultiSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                        const QString& BrowserCaption);
    // Copies the marked objects into a new selection set and runs the
    // selection-result step.
    void EstablishSelection();

    TWizardFields FColumns;
    QString FMarkingTable;
};

#pragma once
// The model of a browser's filter: a tree of the eligible fields of a data
// source with the conditions each offers, the value entry of a condition,
// the filter text and its readable description, the stored filter (XML) and
// its restore, and the precompilation that turns the relative date functions
// and rectangle names of a filter text into literals before it is applied.
//
// Values typed by the user never become filter text as they stand: texts go
// into their literal with the apostrophes doubled, and names of item lists
// are literals unless they are numbers.
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/IdaDefs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class IReadCodeBookMgr;

// A filter text that cannot be precompiled (a date function without ")").
class EFilterError : public Exception
{
public:
    using Exception::Exception;
};

struct TFilterNodeData
{
    uint8_t Kind = 0; // 0 a field, 1 a condition
    // A condition: it takes part in the filter. A field: a condition below it does.
    bool Active = false;
    QString FieldName;
    int32_t FieldIndex = -1;
    // Unique among the field's conditions and the element name in the stored
    // filter; empty for a grouping node of a code book, which never takes part.
    QString Key;
    QString Text;     // may hold "%VDS%" where the value goes
    QString WideText; // used by the description instead of Text when set
    QString Filter;   // "%FDS%" the field, "%VDS%" the value
    QString Value;
};

struct TFilterNode
{
    TFilterNodeData Data;
    // The catalogue's predicate, from which a value entered again starts.
    QString Template;
    bool Expanded = false;
    std::vector<TFilterNode> Children;
};

class TFilterTree
{
public:
    // Builds a field node for every eligible field with its conditions, and
    // ticks the conditions that the stored filter StoredData names. The code
    // books come from CodeBooks, or from the thread's database tools when null.
    void Build(const TidaFields& Fields, const TWizardFields& Wizards, const QString& StoredData = QString(),
               IReadCodeBookMgr* CodeBooks = nullptr);

    std::vector<TFilterNode>& Nodes() { return FNodes; }
    const std::vector<TFilterNode>& Nodes() const { return FNodes; }
    // The field node of that field name (case ignored), or null.
    TFilterNode* FindField(const QString& FieldName);
    // The condition of that key below the field, at any depth, or null.
    TFilterNode* FindCondition(const QString& FieldName, const QString& Key);

    // The stored filter's text ("Ida") and whether it was typed by hand.
    QString StoredText() const { return FStoredText; }
    bool StoredOriginal() const { return FStoredOriginal; }

    // Ticks or unticks a condition; its field follows.
    void SetActive(TFilterNode& Condition, bool Active);
    // A node is active when a condition with a key below it is.
    static void UpdateActive(TFilterNode& Node);

    // Value entry: what the user entered for a condition. Each sets Value,
    // and where the condition asks for it Text and Filter.
    // Whole numbers: integer comparisons, crossings, relative dates, times,
    // days and work days, specif codes.
    void EnterInteger(TFilterNode& Condition, int64_t Value);
    void EnterFloat(TFilterNode& Condition, double Value);
    void EnterText(TFilterNode& Condition, const QString& Value);
    void EnterDate(TFilterNode& Condition, TDateTime Value);
    void EnterTime(TFilterNode& Condition, TDateTime Value);
    void EnterDateTime(TFilterNode& Condition, TDateTime Value);
    // "Not entered" and the undefined company: no question.
    void EnterNothing(TFilterNode& Condition);
    void EnterPicked(TFilterNode& Condition, const QList<int64_t>& Ids, const QStringList& Names);
    void EnterRoads(TFilterNode& Condition, const QStringList& Numbers);
    void EnterSpecif(TFilterNode& Condition, int64_t Code);
    void EnterSpecial(TFilterNode& Condition, const QString& Value);
    // A parcel choice: a list of values makes the condition "in" the list
    // (texts as quoted literals), a single value is taken as it stands;
    // Description is the parcel layer's text of the choice.
    void EnterParcels(TFilterNode& Condition, const QVariant& Value, const QString& Description);
    // The current value split for a picker's preselection.
    static QStringList Preselection(const TFilterNode& Condition, TWizardDataType DataType);

    QString BuildFilterText() const;
    QString FilterDescription() const;
    // The stored filter: "Filter" with "Ida", "Original", "Description", "Tree".
    QString GetTemplateData(const QString& FilterText, bool Original) const;

    // "N."Datum"" for a field Datum with the table prefix N.
    QString FieldReference(int FieldIndex) const;
    // The element name of a field in the stored filter.
    QString StoredFieldReference(int FieldIndex) const;

    const TidaFields& Fields() const { return FFields; }
    const TWizardFields& Wizards() const { return FWizards; }
    // The database and wizard type of a node's field (idaUnknown and
    // wtUnchanged for an index outside the fields).
    TidaFieldType FieldType(const TFilterNode& Node) const;
    TWizardDataType WizardType(const TFilterNode& Node) const;
    // The order of field nodes: by the number before the first blank of the
    // text (0 without one), then by the text without regard to case.
    static int CompareFields(const TFilterNodeData& A, const TFilterNodeData& B);

private:
    void AddConditions(TFilterNode& Field, int Index, IReadCodeBookMgr* CodeBooks, bool& Remove);
    void Restore(const QString& StoredData);
    // The active conditions with a key below a field, in tree order.
    static void ActiveConditions(const TFilterNode& Node, std::vector<const TFilterNode*>& List);

    TidaFields FFields;
    TWizardFields FWizards;
    std::vector<TFilterNode> FNodes;
    QString FStoredText;
    bool FStoredOriginal = false;
};

// The text of a template's XML data that readers other than the wizard use.
// What is empty when the data hold no stored filter.
void ReadTemplateText(const QString& Data, QString& FilterText, QString& Description);
// The template data of a filter made by code: the "Filter" document whose
// "Ida" holds the condition and "Description" its reading.
QString WriteTemplateText(const QString& FilterText, const QString& Description);

// What the filter wizard does without its dialog: its class operation serves
// every consumer of a filter text. The dialog (kernel/browsers/gui) derives
// from it, so that its callers there name it TFilterWizardDlg::FilterPrecompile.
class TFilterWizard
{
public:
    // The filter text with CurrentDay(n), CurrentDayNight(n),
    // CurrentWorkDay(n), CurrentWorkDayNight(n) replaced by timestamp
    // literals (names found without regard to case), every ActiveRectY1 …
    // ActiveRectX2 by the active map window's visible rectangle × 1000 ("0"
    // without an active window), and every WorkingRectY1 … WorkingRectX2 by
    // the application server's working rectangle × 1000. Raises EFilterError
    // for a date function without ")".
    static QString FilterPrecompile(const QString& Filter);
    // The same, answering false with the error's text instead of raising.
    static bool FilterPrecompile(const QString& Filter, QString& Result, QString& Error);
};

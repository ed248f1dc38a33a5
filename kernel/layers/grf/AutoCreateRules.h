#pragma once
// What the automatic creation dialog edits, apart from its widgets: the
// rules (level, kind, placement, distance, width), the stations along the
// guiding line and the start and stop marks of each rule at the stations,
// with every operation of the dialog's table and menus on them and the
// rules document they become. The levels come from outside (the work
// file's levels and the application's permissions), so that the same
// logic runs under the dialog and under tests. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Xml.h"
#include "kernel/layers/grf/LayerGrfAutoCreate.h"

#include <QList>
#include <QString>
#include <functional>

// The levels the rules may use, as the dialog's owner knows them.
struct TAutoCreateLevels
{
    // The levels permitted for the automatic creation, in the file's order.
    std::function<QList<uint16_t>()> Permitted;
    // The level's short name; empty for a level the file does not have.
    std::function<QString(uint16_t)> ShortName;
    // Whether the level allows objects of the kind (1 point, 2 line, 3 area).
    std::function<bool(uint16_t, uint8_t)> AllowsKind;
};

class TAutoCreateRules
{
public:
    static const QStringList& KindNames();
    static const QStringList& PlacementNames();
    // "???" for a kind without a name.
    static QString KindName(int Kind);

    explicit TAutoCreateRules(TAutoCreateLevels Levels = {});

    QList<TAutoCreateRule> FRule;
    TDynCoordFArray FLine;
    double FStatStart = 0;
    double FStatStop = 0;
    QList<double> FStat;
    QList<TAutoCreateSign> FSign;

    // The level as the table shows it: number, blank, short name ("???"
    // when the file does not know it).
    QString LevelText(uint16_t Level) const;
    // The items of the level, kind and placement lists of a rule's editor.
    QStringList LevelItems() const;
    QStringList KindItems(int Rule) const;

    bool HasSign(int Rule, int Stat, TSignType Type) const;
    void SetSign(int Rule, int Stat, TSignType Type, bool Value);
    bool AddStation(double Value);
    void DeleteStation(int Index);
    // A click, double-click or Space on a rule's station cell.
    void CellAction(int Rule, int Stat, bool Stop);
    // A click on a rule's fixed cell: the next item of its list (Row 0
    // level, 1 kind, 2 placement).
    void NextItem(int Rule, int Row);
    void SetLevelText(int Rule, const QString& Text);
    void SetKindText(int Rule, const QString& Text);
    void SetPlacementText(int Rule, const QString& Text);

    void RuleInsert(int Before);
    void RuleAdd();
    void RuleDelete(int Rule);
    void RuleClear();
    void SignSelectRule(int Rule, bool Select);
    // Stations from Stat every Repeat (Repeat 0: Stat alone); false with the
    // warning in Warning when a single station or the whole series is refused.
    bool StanInsert(double Stat, double Repeat, QString& Warning);
    void StanInsertLine();
    void StanDeleteEmpty();
    void StanClear();
    // The new start and end stationing; Ask answers the rescale question.
    // False with the warning when End is not beyond Start.
    bool StanDim(double Start, double End, const std::function<bool()>& Ask, QString& Warning);

    // The template data: rules only.
    void DataToForm(const QString& Data);
    QString FormToData() const;
    // The full rules document with stations and marks.
    IXmlDocumentPtr BuildRules() const;
    // The first refusal of the OK button: its text, and the cell to focus
    // (Row: 0 level, 4 width, 5 the first station; Column: the rule's
    // column from 1). Empty when the rules may be used.
    QString OkRefusal(int& Row, int& Column) const;

    static constexpr const char* RescaleQuestionId = "Automatická tvorba\\Povolení přepočtu staničení při korekci";

private:
    void SetKindForLevel(TAutoCreateRule& Rule) const;
    TAutoCreateLevels FLevels;
};

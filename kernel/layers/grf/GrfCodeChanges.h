#pragma once
// Saved code-book changes carried into the application databases of a
// graphic file: the mapping of one code field (old code against new code,
// in the order of the change log) and the dialog that picks a saved change
// log of the database of graphic files. TLayerGRF::FileCodeChanges
// (GrfCodeChanges.cpp) joins them; main thread only.
//
// A field's whole mapping is applied to each record at once, never change
// after change: a swap (3 -> 5 and 5 -> 3) must trade the codes, not merge
// them. Where the log changes one old code twice, its first change wins and
// the later one rewrites nothing.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QPushButton;
class QTreeWidget;

// One change of a field's mapping.
struct TCodeRemap
{
    int64_t OldCode = 0;
    int64_t NewCode = 0;
    // False for a change that takes no part (refused, or its old code
    // already changed by an earlier one).
    bool Applies = true;
    // The codes as a code text writes them.
    QString OldText;
    QString NewText;
};
using TCodeRemaps = std::vector<TCodeRemap>;

// The highest code that a code set holds: its members are the bits 0 to 62
// of a 64-bit mask (the 64th bit is the sign).
constexpr int64_t CodeSetMaxCode = 62;

// The mapping of the changes (old, new) in log order for a field of Kind
// (wtCodeBook, wtCodeSet, wtCodeText or wtCompany). Refused receives the
// indices of the changes a code set cannot hold (a code below 0 or above
// CodeSetMaxCode), which take no part.
TCodeRemaps CodeRemapMake(TWizardDataType Kind, const std::vector<std::pair<int64_t, int64_t>>& Changes,
                          std::vector<int>& Refused);
// The record step of each kind: the value after the whole mapping, with
// the indices of the changes that met it in Hits (none: the value stays).
// A single code meets the change of its own code; a code set each change
// whose old code is a member; a code text each change whose code stands in
// it between semicolons (";3;" in ";12;3;", compared without regard to case).
bool CodeRemapSingle(int64_t& Code, const TCodeRemaps& Changes, std::vector<int>& Hits);
bool CodeRemapSet(int64_t& Mask, const TCodeRemaps& Changes, std::vector<int>& Hits);
bool CodeRemapText(QString& Text, const TCodeRemaps& Changes, std::vector<int>& Hits);

// The dialog "Aplikování uložených změn číselníkových položek": the saved
// change logs ("_CHG_" tables) of a database with their record counts and
// creation times; deletes a log on request.
class TCodeChangesDlg : public TxForm
{
public:
    explicit TCodeChangesDlg(QWidget* Owner = nullptr);
    ~TCodeChangesDlg() override;

    // Lists the logs of DatabaseName; True when the dialog closed with OK on
    // a line, whose name (without "_CHG_") goes to TableName, emptied first.
    static bool Execute(const QString& DatabaseName, QString& TableName);

    // The database whose logs are listed; set before the dialog is shown.
    QString DatabaseName;
    // Fills the tree (as on show) and deletes the focused log after the
    // question (as the delete button does).
    void FillTree();
    void DeleteFocused();
    // The name of the focused line; empty without one.
    QString FocusedName() const;

    QTreeWidget* Tree = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

protected:
    void FormShown() override;

private:
    void FocusFirst();
    void UpdateButtons();
};

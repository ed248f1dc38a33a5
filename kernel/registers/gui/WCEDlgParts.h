#pragma once
// What the record dialogs of the event register share: the notes and
// history pages, the stamps of a confirmed record, the read-only show mode
// with its closing button, and the firm group that names the firm a price,
// a document or an event belongs to. Main thread only.
#include "kernel/base/Exceptions.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/registers/WCETypes.h"

#include <QGroupBox>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QToolBar;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrCodeBook;
class TcrComboBox;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

namespace wcedlg {

// The register's right "Brw\WCE\<Operation>"; held without administration.
bool HasRight(const char* Operation);
ILockMgrPtr Locks();
bool IgnoreOwnLock();
QString ApplicationDatabase();
// A warning and an error shown as the text is, whatever it holds.
void Warn(const QString& Text);
void Fail(const QString& Text);
// A class operation of a form run with its exceptions shown under Caller.
template <class Body>
auto Guarded(const char* Caller, Body&& Fn, decltype(Fn()) Default)
{
    try {
        return Fn();
    } catch (const Exception& e) {
        ShowDialogException(e, QString::fromLatin1(Caller));
        return Default;
    }
}

// A command of a browser's tool bar with its name, hint and click.
QAction* AddToolItem(QToolBar* Bar, QObject* Owner, const char* Name, const char* Hint, std::function<void()> Click);
// Body run under the record lock of Idt, taken for an edit and given back
// however Body ends; a lock refused or not given back is shown after Text.
void UnderRecordLock(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt, const QString& Text,
                     const std::function<void()>& Body);

// Hands Proc every record that a browser shows: a copy of Grid on its
// index, with the range Range gives and the user's filter compiled; false
// (the error shown) when the filter does not compile. Result, when given,
// tells how the reading ended.
bool ReadShownRecords(const IidaDataSourcePtr& Grid, const QString& Filter,
                      const std::function<void(const IidaDataSourcePtr&)>& Range, TProgressMode Progress,
                      const QString& Caption, const std::function<void(void*)>& Proc,
                      TReadResult* Result = nullptr);

// Shows the work file's object Idt on the map; false, with the error
// "Objekt <identifier> nenalezen", when the file does not hold it.
bool ShowObjectInMap(const TGrfIdt& Idt);
// The objects of the records a browser shows (IdtOf gives a record's)
// into a new selection of the work file under the progress Caption; when
// any, the optional question under QuestionKey and on Yes the layer's new
// selection.
void ShownObjectsToSelection(const IidaDataSourcePtr& Grid, const QString& Filter,
                             const std::function<void(const IidaDataSourcePtr&)>& Range, const QString& Caption,
                             const QString& QuestionKey, const std::function<TGrfIdt(void*)>& IdtOf);

// The page "Poznámka" with its memo.
TcrMemo* AddCommentPage(QTabWidget* Pages, QWidget*& Page);

// The page "Historie": who created and changed the record and when.
struct THistoryPage
{
    QWidget* Page = nullptr;
    TcrEdit* ZalozeniEdi = nullptr;
    TcrEdit* ZalozeniDat = nullptr;
    TcrEdit* ZmenaEdi = nullptr;
    TcrEdit* ZmenaDat = nullptr;
    void Fill(const THistoryRec& History) const;
};
THistoryPage AddHistoryPage(QTabWidget* Pages);

// The stamps of a record confirmed by OK: the logged-in user and the local
// time as the change, and as the creation when it has none yet.
void StampConfirmed(THistoryRec& History);

// Every input read-only (edits, lists, memos; anything else disabled).
void SetReadOnly(const QList<QWidget*>& Inputs);
// Show mode: no OK, and the cancel button closes ("Zavřít" with its picture).
void ShowModeButtons(QPushButton* OKBtn, QPushButton* CancelBtn);

// Whether new identifiers of the table may be searched locally: not when
// the table takes part in synchronisation (an unanswered question counts
// as taking part), where local numbers would collide.
bool LocalNumbering(const QString& DatabaseName, const QString& TableName);
// A unique identifier from the clock, as the third numbering button gives.
int32_t ClockNumber();
// The documents of the register record (0, 0, 0, Id) in LinkTable of the
// database, shown or edited; an edit is one archive step under Caption.
void RecordDocuments(int32_t Id, const QString& DatabaseName, const QString& LinkTable, bool Editable,
                     const QString& Caption);

// The group " Firma ": the identifier with the picker of firms, the name
// and the button that shows the firm's record.
class TFirmGroup : public QGroupBox
{
public:
    explicit TFirmGroup(QWidget* Parent);

    // The firm shown: found, its identifier, name and the info button;
    // not found, a non-zero identifier with the name "????".
    void ShowFirm(int32_t Id);
    // The picker started at the firm shown; true after a choice.
    bool PickFirm();
    void ShowInfo();
    int32_t Firm() const { return FIdentFirm; }
    bool Found() const { return FFound; }
    // Called after the user chose a firm in the picker.
    std::function<void()> OnPicked;
    void SetReadOnly(bool Value);

    TcrNumericEdit* cbIdentFirmy = nullptr;
    QToolButton* btnIdentFirmy = nullptr;
    TcrEdit* edNazevFirmy = nullptr;
    QToolButton* InfoFirmaBtn = nullptr;

private:
    int32_t FIdentFirm = 0;
    bool FFound = false;
};

// The operation of a price: the level list ("nezadáno" and the register's
// levels), the operation of the level's code book for the event type, and
// an optional binding to a value of another code book. The widgets are
// made here and laid out by the dialog.
struct TOperationFields
{
    explicit TOperationFields(QWidget* Parent);
    // The levels offered, the last one numbered Level selected.
    void FillLevels(uint16_t Level);
    // The level chosen, 0 for "nezadáno".
    uint16_t SelectedLevel() const;
    // The operation's code book by the level and the type, the chosen code
    // kept; a capital event has no binding.
    void LevelRule(uint8_t WCEType);
    // The value's code book by the binding box and the code book's name.
    void LinkageRule();
    // The identification shown, of the firm given.
    TWCE_IdPriceRec IdPrice(int32_t Firm) const;
    // Shows an identification's operation and binding.
    void ShowIdPrice(const TWCE_IdPriceRec& IdPrice, uint8_t WCEType);

    TcrComboBox* cbLevel = nullptr;
    QLabel* lbOperation = nullptr;
    TcrCodeBook* cisOperation = nullptr;
    QCheckBox* cbLinkage = nullptr;
    QGroupBox* gbCodebook = nullptr;
    TcrEdit* edNameCodebook = nullptr;
    TcrCodeBook* cisValue = nullptr;
};

// The group " Operace " on Parent: the operation fields (read-only, the
// picker fills them) laid out with the button "Volba operace".
QGroupBox* AddOperationGroup(QWidget* Parent, std::unique_ptr<TOperationFields>& Fields, QPushButton*& SelectBtn);

// Three values per slope class under their labels ("0 - 1:5", ...); the
// second and third only on levels with slopes.
struct TSlopeValues
{
    TSlopeValues(QGroupBox* Box, const char* Prefix);
    // Without slope levels the second and third values and all labels go
    // and the box shrinks.
    void HideSlopes();
    void SetEnabledSlopes(bool Value);
    void SetValues(const std::array<double, 3>& Values);
    std::array<double, 3> Values() const;
    void SetDecimals(int Decimals);

    QGroupBox* Box = nullptr;
    std::array<QLabel*, 3> Labels{};
    std::array<TcrNumericEdit*, 3> Edits{};
};

} // namespace wcedlg

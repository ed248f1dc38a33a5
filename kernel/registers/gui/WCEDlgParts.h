#pragma once
// What the record dialogs of the event register share: the notes and
// history pages, the stamps of a confirmed record, the read-only show mode
// with its closing button, and the firm group that names the firm a price,
// a document or an event belongs to. Main thread only.
#include "kernel/base/Exceptions.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/LockMgr.h"

#include <QGroupBox>
#include <QList>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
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
    void SetReadOnly(bool Value);

    TcrNumericEdit* cbIdentFirmy = nullptr;
    QToolButton* btnIdentFirmy = nullptr;
    TcrEdit* edNazevFirmy = nullptr;
    QToolButton* InfoFirmaBtn = nullptr;

private:
    int32_t FIdentFirm = 0;
    bool FFound = false;
};

} // namespace wcedlg

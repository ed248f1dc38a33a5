#pragma once
// TMaskDlg: the common base of the record dialogs ("masks") of the accident
// application's own levels. Every graphic object of those levels carries one
// record in the level's accident database; a mask shows it, edits it or
// creates it. The base obtains the database, reads the object's record into
// the subclass's record, lets the subclass fill its controls, takes over the
// history and comment on OK and writes the record back.
//
// The subclass owns its record and gives the base typed access to it: its
// identifier, its history, its comment text and its stored values.
//
// TCarryRec carries location values from one record to the next;
// MaskDlgForLevel picks the dialog of a level from the table the dialogs
// register into. Dialogs run modally through TAplikRes::ExecDialog.
#include "accidents/data/CarryRec.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>

class IDaradDbFile;
class IGrfObject;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The actions are TMaskActionType's matShow, matEdit and matCreate, and
// matCarry (4): edit without showing the dialog, the record read, the carry
// values applied and the record written at once.

class TMaskDlg : public TxForm
{
    Q_OBJECT

public:
    // Reads the level's name from the application interface.
    explicit TMaskDlg(uint16_t Level, QWidget* Owner = nullptr);
    ~TMaskDlg() override;

    // Runs the dialog for one object; true when the record was written.
    virtual bool Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry);
    // Fills Carry from the stored record of the identifier: empty first,
    // then the subclass's carried values when the record exists. The
    // database is not created for it.
    void Carry(const TGrfIdt& Idt, TCarryRec& Carry);
    // The carried values into the record, and out of it; nothing here.
    virtual void SetCarry(const TCarryRec& Carry) { (void)Carry; }
    virtual void GetCarry(TCarryRec& Carry) { (void)Carry; }

    // Whether the dialog runs as a dialog of its own; only the collision
    // place's dialog has the choice, the others ignore it.
    virtual void SetDial(bool Value) { (void)Value; }

    uint16_t Level() const { return FLevel; }
    const QString& LevelName() const { return FlevelName; }
    uint8_t Action() const { return FAction; }

    QWidget* BtnPanel;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;
    QTabWidget* PageControl;
    QWidget* MainSth;
    QWidget* MemoSht;
    QPlainTextEdit* CommentEdi;
    QWidget* ZalozaniTab;
    QLineEdit* CreationEdi;
    QLineEdit* UpdateEdi;

protected:
    // The subclass's record.
    virtual TGrfIdt& DataIdt() = 0;
    virtual THistoryRec& DataHistory() = 0;
    virtual QString& DataComment() = 0;
    // Its stored values in the order of the table's stored fields.
    virtual QVariantList DataValues() const = 0;
    virtual bool SetDataValues(const QVariantList& Values) = 0;

    // Shows the record: comment, history, first page, buttons by the
    // action. Subclasses fill their controls after calling it.
    virtual void FormShow();
    // Takes over history and comment and accepts the dialog; subclasses
    // run their checks first and call it only when they pass.
    virtual void OKBtnClick();
    // A failed check: the warning, the main page, focus on the control, and
    // the dialog stays open.
    void CheckFailed(const QString& Warning, QWidget* Control);
    // The dialog stays open without a message: what OK needed could not be
    // had and its opening has told the user why.
    void KeepOpen() { FAccepted = false; }
    // "user - date time" of one half of the history.
    static QString HistoryText(uint32_t User, double Time);

    // The accident database of a level as IDaradDbFile; created when
    // CanCreate allows it.
    static std::shared_ptr<IDaradDbFile> LevelDb(uint16_t Level, bool CanCreate);

    // A node number as typed: anything that is not an integer counts as 0.
    static int32_t NodeNumber(const QLineEdit* Edit);
    // The selecting browser of the level's primary active database; the
    // chosen record's Fields, or an empty list.
    static QVariantList PickFromLevel(uint16_t Level, const QStringList& Fields, const QString& Caller);
    // The reduced-network check of OK on two node edits: nothing to check
    // for two zeros; a first node 0 names a node (the second), any other
    // pair a section, unless NodeOnly says the first node stands alone.
    // False when the dialog stays open: the check failed, or the node or
    // section database could not be had (its opening told the user why).
    bool CheckRedNodes(QLineEdit* Qxu1, QLineEdit* Qxu2,
                       const std::function<bool(int32_t Qxu1, int32_t Qxu2)>& NodeOnly = {});

    void BeforeExecute() override;

    uint8_t FAction = matShow;
    std::shared_ptr<IGrfObject> FObj;
    uint16_t FLevel;
    QString FlevelName;
    std::shared_ptr<IDaradDbFile> FDb;

private:
    bool ReadData(const TGrfIdt& Idt);
    bool WriteData();
    void OKClicked();
    bool FAccepted = false;
};

using TMaskDlgPtr = std::unique_ptr<TMaskDlg>;
using TMaskDlgCreator = std::function<TMaskDlgPtr()>;

// Registers the dialog of a level (a null creator removes it).
void RegisterMaskDlg(uint16_t Level, const TMaskDlgCreator& Creator);
// A new, not yet shown dialog for the level, or none. The collision place's
// (level 11) runs as a dialog of its own unless the "rzv" variant is on.
TMaskDlgPtr MaskDlgForLevel(uint16_t Level);
// Lets the application interface read the carried street lap of an object
// through its level's dialog.
void InstallMaskCarry();
// Lets the application interface's database administration run the record
// dialog of a level and the sketch dialog.
void InstallRecordDialogRuns();

#pragma once
// The long description of an RZV accident (place, damage, settlement,
// vehicle, driver, owner and a free description): TfrmPopNeh shows one
// read-only and can open the accident's collision place; TfrmBrwPopNeh is
// the browser of the descriptions table, with buttons to open a description
// and to show the accident's collision place in the map. Main thread only.
#include "accidents/data/NehodaRzv.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/BaseForm.h"

#include <memory>

class IDaradDbFile;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "dd.mm.yyyy   hh:nn" (three blanks) of a protocol date; empty for 0 or less.
QString ProtocolDateText(TDateTime Value);

class TfrmPopNeh : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmPopNeh(QWidget* Owner = nullptr);
    ~TfrmPopNeh() override;

    // Shows the description; "Místo střetu" only when CanCallDial.
    static void Execute(const tNehodaPopisRec& Rec, bool CanCallDial);

    bool DoExecute() override;
    void BeforeExecute() override { FormShow(); }
    void FormShow();
    // Opens the accident's collision place in its dialog to look at.
    void sbtMSClick();

    QTabWidget* PageControl;
    QWidget* MainSth;
    QLineEdit* edtIdNeh;
    QLineEdit* edtDatum;
    QPlainTextEdit* memMisto;
    QPlainTextEdit* memPopis;
    QPlainTextEdit* memMaj;
    QPlainTextEdit* memVyr;
    QWidget* sbxVoz;
    QPlainTextEdit* memTyp;
    QLineEdit* edtReg;
    QPlainTextEdit* memRid;
    QPlainTextEdit* memAdr;
    QPlainTextEdit* memVla;
    QLineEdit* edtVztah;
    QWidget* MemoSht;
    QPlainTextEdit* CommentEdi;
    QPushButton* CancelBtn;
    QPushButton* sbtMS;

private:
    tNehodaPopisRec FRec;
    std::shared_ptr<IDaradDbFile> FDbMS;
};

class TfrmBrwPopNeh : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrwPopNeh(QWidget* Owner = nullptr);
    ~TfrmBrwPopNeh() override;

    // Browses the descriptions table of the active graphic file; nothing
    // when it cannot be opened (its opening says why).
    static void Browse();
    // Registers "TfrmBrwPopNeh" (no parameters).
    static void Register();

    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    void UpdateControls() override;

    // The record under the cursor changed.
    void IdaBrowserChange();
    void InfoBtnClick();
    void ShowBtnClick();

    QAction* InfoBtn = nullptr;
    QAction* ShowBtn = nullptr;
    // How often the map button was decided by a look into the collision
    // places (the same case number is decided once).
    int Decisions() const { return FDecisions; }

private:
    // The selected description; false when none is.
    bool Selected(tNehodaPopisRec& Rec);

    std::shared_ptr<IDaradDbFile> FDbMS;
    QString FCashId;
    bool FCashValid = false;
    bool FEnab = false;
    int FDecisions = 0;
    IidaDataSourcePtr FDataSource;
};

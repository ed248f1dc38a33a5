#pragma once
// TDbNehodaPolDlg: the record dialog of level 10, one police accident
// attached to a point object. It shows the numbered items of the police form
// as code-book pickers and number edits, ties the accident to the reduced
// network by two node numbers, and in the "zefu" installation lists the
// accident's pedestrians, vehicles and the persons of each vehicle from the
// detail tables, with read-only detail dialogs for a vehicle and a person.
//
// The accident row has no comment: the comment page is hidden and the base's
// comment goes into a text of the dialog's own. Main thread only.
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/dialogs/MaskDlg.h"

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class TcrCodeBook;
class TcrDateEdit;
class TcrNumericEdit;
class TcrTimeEdit;
class TcrTreeView;

class TDbNehodaPolDlg : public TMaskDlg
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 10;

    explicit TDbNehodaPolDlg(QWidget* Owner = nullptr);
    ~TDbNehodaPolDlg() override;

    // Makes it the dialog of level 10 (MaskDlgForLevel).
    static void Register();

    // The location values: nodes, lap, street, district and cadaster; a
    // carried 0 leaves the record's value.
    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;

    const TNehodaPolRec& Data() const { return D; }
    const std::vector<TChodciNeh>& Chodci() const { return FChod; }
    const std::vector<TVozidloNeh>& Vozidla() const { return FVoz; }
    const std::vector<TNasledkyNeh>& Nasledky() const { return FNasl; }
    // Every record item's control (pickers and number edits) by its name.
    const QList<QWidget*>& ItemControls() const { return FItemControls; }

    // Node picker buttons: the level-1 browser fills the edit of its button;
    // the section button fills both from the level-2 browser.
    void Qxu1EdiButtonClick(QLineEdit* Edit);
    void btnRedLapClick();
    // Selection in the lists.
    void trvChodChange();
    void trvVozChange();
    void btnInfoVozClick();
    void btnInfoNaslClick();

    QWidget* ForwardSht;
    QWidget* BackwardDht;
    QWidget* crPage1;
    QWidget* crPage2;
    QWidget* crChodci;
    QWidget* crVoz1;
    QWidget* crVoz2;
    QWidget* crNasledky;

    QLineEdit* DistrictEdi;
    QLineEdit* CadasterEdi;
    QLineEdit* StreetEdi;
    QLineEdit* Lap1Edi;
    QLineEdit* Lap2Edi;
    QLabel* QxuLbl;
    QLineEdit* Qxu1Edi;
    QToolButton* Qxu1EdiBtn;
    QLineEdit* Qxu2Edi;
    QToolButton* Qxu2EdiBtn;
    QPushButton* btnRedLap;
    QLineEdit* IdEdi;
    TcrDateEdit* CasDateEdi;
    TcrTimeEdit* CasTimeEdi;
    TcrCodeBook* DruhKomunikaceEdi = nullptr;

    TcrTreeView* trvChod;
    TcrCodeBook* crbP33c;
    TcrNumericEdit* edt33D;
    TcrCodeBook* crbP33e;
    TcrCodeBook* crbP33f;
    TcrCodeBook* crbP33g;
    TcrTreeView* trvVoz;
    TcrTreeView* trvNasl;
    QLabel* lblVozID;
    QPushButton* btnInfoVoz;
    QPushButton* btnInfoNasl;

protected:
    TGrfIdt& DataIdt() override { return D.Idt; }
    THistoryRec& DataHistory() override { return D.History; }
    QString& DataComment() override { return Wc; }
    QVariantList DataValues() const override { return D.Values(); }
    bool SetDataValues(const QVariantList& Values) override { return D.SetValues(Values); }

    void FormShow() override;
    void OKBtnClick() override;
    // The column widths are kept whichever way the dialog closes.
    void done(int r) override;

private:
    void BuildPages();
    void BuildLists();
    // The record's items into their controls and back.
    void ShowItems();
    void TakeItems();
    // Reads the accident's pedestrians, vehicles and persons and lists them.
    void ReadDetails();
    void ShowPerson(const TOsobaNeh* Osoba);
    // The node check of step 4 of OK; false when the dialog stays open.
    bool CheckNodes();
    void LoadWidths();
    void FormClose();
    // The text of the time edit as a time of day; 0 for an empty one.
    double TimeValue() const;

    QString Wc;
    TNehodaPolRec D;
    std::vector<TChodciNeh> FChod;
    std::vector<TNasledkyNeh> FNasl;
    std::vector<TVozidloNeh> FVoz;
    QList<QWidget*> FItemControls;
    bool FZefu = false;
};

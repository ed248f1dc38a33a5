#pragma once
// TDbNehodaRZVDlg: the record dialog of level 11, a collision place of an
// accident from the police's RZV source. It ties the place to the reduced
// network by two node numbers and to the street network by a lap, takes the
// case number and the protocol's texts over from the protocol database,
// opens the accident's description and, after a collision place was
// created, writes a short text file describing it for another program.
//
// The record has no comment: the comment page is hidden and the base's
// comment goes into a text of the dialog's own. Main thread only.
#include "accidents/data/NehodaRzv.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "accidents/dialogs/MaskDlg.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct tRzvParam;

class TDbNehodaRZVDlg : public TMaskDlg
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 11;

    explicit TDbNehodaRZVDlg(QWidget* Owner = nullptr);
    ~TDbNehodaRZVDlg() override;

    // Makes it the dialog of level 11 (MaskDlgForLevel).
    static void Register();

    // The base's run; a written record created anew gets the text output.
    bool Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry) override;
    void SetDial(bool Value) override { FDial = Value; }
    bool Dial() const { return FDial; }

    // All seven location values, zeros included (an empty carry record
    // carries nothing); a new record also gets its creation time and user.
    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;

    // The case number and the protocol's texts from the protocol database.
    void edtCJButtonClick();
    // Takes a chosen protocol over; false (nothing changed) when its case
    // number has a collision place already or its date is no date.
    bool TakeProtocol(const TProtocolData& Protocol);
    void Qxu1EdiButtonClick(QLineEdit* Edit);
    void btnRedLapClick();
    void btnUsekClick();
    void sbtPopisClick();
    void ShowProtocolData();
    // The text file of a new collision place, when the settings ask for it.
    void WriteTextOutput();
    // The 22 lines of the text file.
    QStringList TextOutputLines();

    const TNehodaRzvRec& Data() const { return D; }

    QLabel* lblQxu;
    QLineEdit* Qxu1Edi;
    QToolButton* Qxu1EdiBtn;
    QLineEdit* Qxu2Edi;
    QToolButton* Qxu2EdiBtn;
    QPushButton* btnRedLap;
    QLineEdit* DistrictEdi;
    QLineEdit* CadasterEdi;
    QLabel* lblUsek;
    QLineEdit* Lap1Edi;
    QLineEdit* Lap2Edi;
    QLineEdit* StreetEdi;
    QPushButton* btnUsek;
    QLineEdit* edtCJ;
    QToolButton* edtCJBtn;
    QLineEdit* edtPorCis;
    QLineEdit* edtStavPo;
    QLineEdit* edtPovrch;
    QLineEdit* edtDatum;
    QWidget* sbxData2;
    QLineEdit* edtVina;
    QLineEdit* edtStavVoz;
    QLineEdit* edtRozhled;
    QLineEdit* edtObjekty;
    QLineEdit* edtPrekaz;
    QLineEdit* edtSpec;
    QLineEdit* edtDruh;
    QLineEdit* edtSkoda;
    QPlainTextEdit* memMisto;
    QPushButton* sbtPopis;

protected:
    TGrfIdt& DataIdt() override { return D.Idt; }
    THistoryRec& DataHistory() override { return D.History; }
    QString& DataComment() override { return Wc; }
    QVariantList DataValues() const override { return D.Values(); }
    bool SetDataValues(const QVariantList& Values) override { return D.SetValues(Values); }

    void FormShow() override;
    void OKBtnClick() override;

private:
    void ShowLap(const TStreetLap& Lap);
    void TakeCarry(const TCarryRec& Carry);

    QString Wc;
    TNehodaRzvRec D;
    INehodaPopisPtr DbPop;
    INehodaRZVPtr DbRzv;
    bool FDial = true;
};

// The collision-place settings of the running application; null without it.
const tRzvParam* RzvSettings();

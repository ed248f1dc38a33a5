#pragma once
// TZakresDlg: the record of one sketch object of an RZV accident (its
// number within the accident, shown as the object's label, and its
// description) shown, edited or created. The record lives in the sketch
// table beside the active graphic file; the object's Specif is the
// number of the collision place (level 11) the sketch belongs to, whose case
// number the dialog shows. A shown number is unique within its collision
// place. Main thread only.
#include "accidents/data/Zakres.h"
#include "accidents/dialogs/MaskDlg.h"

class QCheckBox;
class QSpinBox;

class TZakresDlg : public TMaskDlg
{
    Q_OBJECT

public:
    explicit TZakresDlg(uint16_t Level, QWidget* Owner = nullptr);
    ~TZakresDlg() override;

    // Runs the dialog for the sketch object; true when its record was
    // written. False, silently, when the sketch table cannot be opened.
    static bool Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj);
    bool Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry) override;

    const TZakresRec& Data() const { return FData; }

    QLineEdit* NehodaIdEdi;
    QSpinBox* IdEdi;
    QLineEdit* PopisEdi;
    QCheckBox* ZobrazitEdi;

    void ZobrazitEdiClick();

protected:
    TGrfIdt& DataIdt() override { return FData.Idt; }
    THistoryRec& DataHistory() override { return FData.History; }
    QString& DataComment() override { return FComment; }
    QVariantList DataValues() const override { return FData.Values(); }
    bool SetDataValues(const QVariantList& Values) override { return FData.SetValues(Values); }

    void FormShow() override;
    void OKBtnClick() override;

private:
    TZakresRec FData;
    IZakresFilePtr FZakresDB;
    // The sketch table has no comment.
    QString FComment;
};

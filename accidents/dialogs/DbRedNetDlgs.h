#pragma once
// The record dialogs of the reduced road network: a node (level 1), a section
// between two nodes (level 2), and the areas within which accidents are
// localised to a node (level 3) or to a section (level 4). Each shows and
// edits its record, checks the network numbers against the accident
// database before anything is written, and gives its object the style,
// label and stored node numbers that the map and the localisation read. The
// node and section dialogs list their accident figures on the page "Nehody".
//
// When a database that a check needs cannot be had, its opening has told
// the user why; the dialog stays open and writes nothing. Main thread only.
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/MaskDlg.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TcrEdit;
class TcrNumericEdit;

// Makes the four dialogs those of levels 1 to 4 (MaskDlgForLevel).
void RegisterRedNetDlgs();

// The figures of a node's or a section's accidents, one line per figure, as
// the page "Nehody" lists them.
QStringList UzelNehodyLines(const TUzelRec& Uzel, const TSumNehRec& Sums);
QStringList UsekNehodyLines(const TSumNehRec& Sums);
// A share of Base as the percent labels show it: one decimal and " %";
// empty for a base of 0 or less.
QString IntenzitaPercent(int32_t Value, int32_t Base);

// The record dialog of a reduced-network level over its record type: the
// record kept in D and handed to the base value by value.
template <class TRec>
class TRedNetMaskDlg : public TMaskDlg
{
public:
    using TMaskDlg::TMaskDlg;
    const TRec& Data() const { return D; }

protected:
    TGrfIdt& DataIdt() override { return D.Idt; }
    THistoryRec& DataHistory() override { return D.History; }
    QString& DataComment() override { return D.Comment; }
    QVariantList DataValues() const override { return D.Values(); }
    bool SetDataValues(const QVariantList& Values) override { return D.SetValues(Values); }
    // Both node edits filled and different; false after the warning.
    bool CheckNodePair(QLineEdit* Number1, QLineEdit* Number2, int32_t& Red1, int32_t& Red2);

    TRec D;
};

class TDbUzelDlg : public TRedNetMaskDlg<TUzelRec>
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 1;
    explicit TDbUzelDlg(QWidget* Owner = nullptr);

    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;
    // Lists the accident figures; runs each time the page is shown.
    void NehodyShtShow();

    QLineEdit* DistrictEdi;
    QLineEdit* CadasterEdi;
    QLabel* lblUzel;
    TcrEdit* NumberEdi;
    TcrEdit* CrossingNumberEdi;
    QLineEdit* edtName1;
    QLineEdit* edtName2;
    QWidget* NehodySht;
    QPlainTextEdit* NehodyEdi;

protected:
    void FormShow() override;
    void OKBtnClick() override;
};

// The numbers and percent labels of one direction's intensities.
struct TIntenzitaControls
{
    QLineEdit* Values[8]; // the seven categories, then "Celkem"
    QLabel* Percents[7];  // the seven categories' shares
    QLineEdit* Uzel1;
    QLineEdit* Uzel2;
};

class TDbUsekDlg : public TRedNetMaskDlg<TUsekRec>
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 2;
    explicit TDbUsekDlg(QWidget* Owner = nullptr);

    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;
    void NehodyShtShow();
    // The street buttons: the picked street's name into the edit of the tag
    // (1 Ulice, 2 Začátek, 3 Konec).
    void UliceEdiButtonClick(int Tag);
    // The section's height profile from the contour lines.
    void ProfilBtnClick();

    QLabel* lblUzel;
    TcrEdit* Number1Edi;
    TcrEdit* Number2Edi;
    TcrEdit* UliceEdi;
    TcrEdit* ZacatekEdi;
    TcrEdit* KonecEdi;
    QToolButton* UliceBtn;
    QToolButton* ZacatekBtn;
    QToolButton* KonecBtn;
    TcrNumericEdit* LengthEdi;
    QLineEdit* IntenzitaEdi;
    QLineEdit* UjeteVozkmEdi;
    QWidget* NehodySht;
    QPlainTextEdit* NehodyEdi;
    QWidget* ForwardSht;
    QWidget* BackwardDht;
    TIntenzitaControls Tam;
    TIntenzitaControls Zpet;
    QToolButton* ProfilBtn;

protected:
    void FormShow() override;
    void OKBtnClick() override;
};

class TDbUzelLokDlg : public TRedNetMaskDlg<TUzelLokRec>
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 3;
    explicit TDbUzelLokDlg(QWidget* Owner = nullptr);

    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;

    QLabel* lblUzel;
    TcrEdit* NumberEdi;

protected:
    void FormShow() override;
    void OKBtnClick() override;
};

class TDbUsekLokDlg : public TRedNetMaskDlg<TUsekLokRec>
{
    Q_OBJECT

public:
    static constexpr uint16_t cLevel = 4;
    explicit TDbUsekLokDlg(QWidget* Owner = nullptr);

    void SetCarry(const TCarryRec& Carry) override;
    void GetCarry(TCarryRec& Carry) override;

    QLabel* lblUzel;
    TcrEdit* Number1Edi;
    TcrEdit* Number2Edi;

protected:
    void FormShow() override;
    void OKBtnClick() override;
};

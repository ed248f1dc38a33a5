#pragma once
// The three forms that show address points: the identification frame of an
// address point (TAdrIdentFrame), the find dialog "Hledání adresy"
// (TfrmFindAdr) and the browser of address points (TfrmBrAdr) that the
// layer's Select opens. The descriptive number shows in red and the
// orientation number in blue throughout. Main thread only.
#include "kernel/base/AddressTypes.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/TwIdent.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TcrComboEdit;
class TcrEdit;
class TcrNumericEdit;

class TAdrIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TAdrIdentFrame(QWidget* Owner = nullptr);
    static inline const QString ClassName = QStringLiteral("TAdrIdentFrame");

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLabel* lblID = nullptr;
    QLabel* lblCadName = nullptr;
    QLabel* lblDescriptiveNumber = nullptr;
    QLabel* lblStreetName = nullptr;
    QLabel* lblOrientationNumber = nullptr;
    QLabel* lblCoord = nullptr;
    TcrNumericEdit* edtID = nullptr;
    TcrEdit* edtCadName = nullptr;
    TcrEdit* edtDescriptiveNumber = nullptr;
    TcrEdit* edtStreetName = nullptr;
    TcrEdit* edtOrientationNumber = nullptr;
    TcrEdit* edtCoord = nullptr;
};

class TfrmFindAdr : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmFindAdr(QWidget* Owner = nullptr);

    // True when the user confirmed and an address was found: the first.
    static bool Execute(TAddressRec& Rec);

    static inline const QString NoLayerCadText = QStringLiteral("Vrstva katastrů není k dispozici");
    static inline const QString NoLayerStreetText = QStringLiteral("Vrstva uliční sítě není k dispozici");
    static inline const QString NoNumberText = QStringLiteral("Není zadáno číslo popisné ani orientační");
    static inline const QString ManyText = QStringLiteral("Zadané podmínce vyhovuje více adres (%d)");

    void CadButtonClick();
    void StreetButtonClick();
    void ClearCadBtnClick();
    void ClearStrBtnClick();
    void sbtOKClick();

    // The number a combo's tag holds (the chosen cadastre or street).
    static int Tag(const QWidget* Combo);
    static void SetTag(QWidget* Combo, int Value);

    const TAddressRecArray& Found() const { return FAdr; }

    TcrComboEdit* cmbCad = nullptr;
    TcrComboEdit* cmbUlice = nullptr;
    QLineEdit* edtOri = nullptr;
    QLineEdit* edtPor = nullptr;
    QLineEdit* edtPop = nullptr;
    QLineEdit* edtSpc = nullptr;
    QToolButton* ClearCadBtn = nullptr;
    QToolButton* ClearStrBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TAddressRecArray FAdr;
};

class TfrmBrAdr : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrAdr(QWidget* Owner = nullptr);

    static inline const QString BrowserName = QStringLiteral("ADR");
    static inline const QString Caption = QStringLiteral("Adresní body");
    // The text colours of the columns, as ARGB.
    static const std::array<uint32_t, 15> ColumnColors;
    // The font colour of an ARGB value: the alpha byte dropped, red and blue
    // swapped, as the grid's canvas takes it.
    static uint32_t CanvasColor(uint32_t Argb);
    // The colour a column's text is painted in.
    static QColor ColumnColor(int Column);

    // The browser in selection mode on Source at Rec; true with the chosen
    // record in Rec.
    static bool SelectAddress(const IidaDataSourcePtr& Source, void* Rec);

    void FindBtnClick();
    QAction* FindBtn = nullptr;
};

// Registers the identification frame by class name and makes the address
// browser the layer's.
void RegisterAdrForms();

#pragma once
// The uniform display of pile elements (TPileAttr) as the layer
// configurations keep it: its stored form as a configuration value, the
// dialog that edits it on the universal configuration page, and the
// services that hand both to the pages below the forms (PileAttrServices).
//
// Main thread only.
#include "kernel/base/PileAttrIntf.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QByteArray>
#include <functional>

class QFrame;
class QPushButton;
class TCfgUniFrm;
class ICfgFrame;

// The stored record: 44 bytes with the fields at fixed places.
constexpr int PileAttrRecordSize = 44;
// The older record without the filling angle and the padding: 37 bytes.
constexpr int PileAttrRecord1Size = 37;

// The form-2 value: the byte 2 and the 44-byte record (padding written as 0).
QByteArray PileAttrToBytes(const TPileAttr& Attr);
// The value's first byte chooses: none or 0 gives Default, 1 the 37-byte
// record with FillingAngle 0, 2 the 44-byte record (a shorter one read as if
// zero-filled); any other leaves Attr unchanged and writes an error line.
void PileAttrFromBytes(const QByteArray& Value, TPileAttr& Attr, const TPileAttr& Default);

void ReadPileAttrFromCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name, TPileAttr& Attr,
                         const TPileAttr& Default);
void WritePileAttrToCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name,
                        const TPileAttr& Attr);

// The configuration keys of the 15 fields, in field order.
extern const std::array<QString, PileAttrFieldCount> PileAttrFieldNames;

class TPileAttrDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TPileAttrDlg(QWidget* Owner = nullptr);
    ~TPileAttrDlg() override;

    // Edits Atributes: the fields flagged in XAtributers are shown as set.
    // On OK the flags say which fields the page saved and the fields take
    // the saved values (Default where a key is missing); on Cancel nothing
    // changes.
    static bool Execute(const QString& Descrtiption, TPileAttr& Atributes, TXPileAttr& XAtributers,
                        const TPalette& Palette, const TPileTypes& Types, const TPileAttr& Default);

    // Called once the dialog is shown, so that tests answer it.
    static std::function<void(TPileAttrDlg&)> OnShownForTest;

    QFrame* Panel2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TCfgUniFrm* Frame = nullptr;

    // The rows the last activation used.
    int RowsUsed() const { return FRows; }

protected:
    void FormShown() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Prepare(const QString& Description, const TPileAttr& Attr, const TXPileAttr& XAttr);
    void Collect(TPileAttr& Attr, TXPileAttr& XAttr);
    void BuildItems();

    IMapCfgStoragePtr FCfg;
    TPileTypes FTypes;
    TPalette FPalette;
    TPileAttr FDefault;
    int FRows = 0;
};

// Puts the services into PileAttrServices.
void InstallPileAttrServices();

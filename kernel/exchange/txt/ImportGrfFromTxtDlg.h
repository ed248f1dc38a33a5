#pragma once
// The import of surveyed points from a delimited text file into a level of
// the graphic-file layer's active file: one point object a line (identifier
// and two coordinates), labelled with the identifier, and on request all
// points joined in file order into one line or one area. The dialog does
// the whole run itself; the layer opens it by the class name
// "TImportGrfFromTxtDlg". Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/GrfObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class IGrfFile;
class QFile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TCustomIniFile;
class TObjectsGrf;
class TcrComboEdit;
class TcrEdit;
class TFileDialog;

class TImportGrfFromTxtDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString Caption;        // "Import bodového pole z textového souboru"
    static const QString ArchiveCaption; // "Import bodového pole"
    static const QString Description;    // what the file must hold, shown in the dialog

    // The level of one entry of the level list.
    struct TLevelMem
    {
        uint16_t Number = 0;
    };

    explicit TImportGrfFromTxtDlg(QWidget* Owner = nullptr);
    ~TImportGrfFromTxtDlg() override;

    // Runs the dialog modally over the layer's active file.
    static bool Execute(bool aTestovatExistenciPrimarniDB, bool aZakazVrstvySPrimarniDB);
    // Registers the dialog by its class name for the graphic-file layer.
    static void Register();
    // What Execute sets: ask before importing into a level with a primary
    // database, and refuse such a level.
    void SetPrimaryDbChecks(bool aTestovatExistenciPrimarniDB, bool aZakazVrstvySPrimarniDB)
    {
        FTestovatExistenciPrimarniDB = aTestovatExistenciPrimarniDB;
        FZakazVrstvySPrimarniDB = aZakazVrstvySPrimarniDB;
    }

    // Every run of consecutive Separator characters made one.
    static QString CollapseSeparators(const QString& Line, QChar Separator);
    // The columns of a trimmed line, its separator runs collapsed first:
    // empty columns kept, a trailing empty one dropped.
    static QStringList SplitColumns(const QString& Line, const QString& Separator);
    // A coordinate column as an absolute value, with "." or "," as the
    // decimal mark; false for text that is no number.
    static bool ReadCoordinate(const QString& Text, double& Value);

    // The run's counters (lines read, point objects created).
    uint32_t PocBodu = 0;
    uint32_t TvorBodu = 0;
    // The objects the run wrote (points, line, area) and those that failed.
    int FInserted = 0;
    TImportFailures FFailures;

    TcrComboEdit* fneVstup = nullptr;
    TFileDialog* odlVstup = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnKonec = nullptr;
    QRadioButton* rbtZnak = nullptr;
    TcrEdit* edtSepar = nullptr;
    QRadioButton* rbtAscii = nullptr;
    TcrEdit* edtAscii = nullptr;
    TcrEdit* edtDecimal = nullptr;
    QComboBox* cmbTypSour = nullptr;
    QComboBox* cmbPresnost = nullptr;
    QCheckBox* chbXY = nullptr;
    QCheckBox* chbOprID = nullptr;
    TcrEdit* edtPocID = nullptr;
    QComboBox* cmbLevel = nullptr;
    QLabel* lblSpecifikace = nullptr;
    TcrEdit* edtSpecifikace = nullptr;
    QCheckBox* chbSpojit = nullptr;
    QGroupBox* grbSpojit = nullptr;
    QRadioButton* rbtLinie = nullptr;
    QRadioButton* rbtPlocha = nullptr;
    QCheckBox* chbNevytvaretBody = nullptr;
    QPushButton* sbtBod = nullptr;
    QPushButton* sbtLinie = nullptr;
    QPushButton* sbtPlocha = nullptr;
    QLabel* lblPopis = nullptr;

    // The attribute template of a tag (0 point, 1 line, 2 area); none until
    // its button made one or the configuration held one.
    IGrfObjectPtr Template(int Tag) const;
    // Makes sure the template of Tag exists and opens the attribute dialog
    // on it.
    void EditTemplate(int Tag);
    // Replaces the attribute dialog in tests: gets the active file's
    // database and table and the template; its answer is the dialog's.
    static std::function<bool(const QString& Database, const QString& Table, const IGrfObjectPtr& Obj)>
        OnEditAttributesForTest;
    // Called when the dialog has been shown, so that tests drive it.
    static std::function<void(TImportGrfFromTxtDlg&)> OnShownForTest;

    void btnStartClick();
    void UpdateEnabling();
    void FillPresnost();

    virtual void ImportPoints();
    virtual bool CreatePointObject(const QString& Idt, const TMapCoordF& Coord, uint16_t Level);
    virtual bool CreateLineObject(uint16_t Level);
    virtual bool CreateAreaObject(uint16_t Level);

    void RestoreSettings(TCustomIniFile& Ini, const QString& Section);
    void SaveSettings(TCustomIniFile& Ini, const QString& Section);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool CheckLevel(uint16_t Level);
    // One line of the open file.
    void ImportLine(const QString& Line, uint16_t Level);
    // The Specif code every object gets: the edit's number when the
    // application shows Specif codes as numbers, else 0.
    int32_t SpecifValue() const;
    IGrfObjectPtr NewObject(uint8_t Kind, uint16_t Level);
    bool InsertObject(const IGrfObjectPtr& Obj, const QString& FailText);
    void SetControlsEnabled(bool Enabled);
    void FillLevels();

    bool FTestovatExistenciPrimarniDB = false;
    bool FZakazVrstvySPrimarniDB = false;
    std::shared_ptr<IGrfFile> F;
    std::shared_ptr<TObjectsGrf> ObjS;
    TDynCoordFArray Cara;
    QList<TLevelMem> FLevels;
    // The input file while it is open.
    std::unique_ptr<QFile> Txt;
    bool FOpened = false;
    QString FSeparator;
    bool FShownOnce = false;
};

#pragma once
// The wizard of the police accident import: one page with the accidents
// file, in the detail-file variant of the application ("zefu") also the
// pedestrians, vehicles and consequences files and the choice of their
// format, whether accidents imported before are skipped or overwritten,
// whether the accident data are emptied first and whether accidents outside
// the territory are taken. The destination is always the active graphic
// file, so the wizard ends on its first page. The controller
// (TImportNehodyPol) keeps the files, the territory option and the format;
// the dialog keeps only the state of its two radio buttons, and the clear
// option starts off every time. Registered by class name (Register), so
// that the accident application opens it without knowing it. Main thread
// only.
#include "accidents/import/ImportNehodyPol.h"
#include "kernel/exchange/import/ImportDlg.h"

class QAbstractButton;
class QFrame;
class QLabel;
class TcrCheckBox;
class TcrComboEdit;
class TcrRadioButton;

class TImportNehodyPolDlg : public TfrmImport
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TImportNehodyPolDlg";
    static const QString Caption;       // "Import ze souboru darad policejního prezidia"
    static const QString CaptionZefu;   // "Import ze souboru darad policie"
    // The placement keys of the radio buttons.
    static const QString KeySkip;       // "SkipBtn.Checked"
    static const QString KeyOverride;   // "OverrideBtn.Checked"

    explicit TImportNehodyPolDlg(QWidget* Owner = nullptr);
    ~TImportNehodyPolDlg() override;

    // Runs the wizard over the active graphic file; true when the import ran
    // to its end.
    static bool Execute();
    // Registers the dialog under its class name.
    static void Register();

    QLabel* lblNeh = nullptr;
    QFrame* pnlZefu = nullptr;
    QLabel* Label1 = nullptr;
    TcrComboEdit* cbeChodci = nullptr;
    QLabel* Label2 = nullptr;
    TcrComboEdit* cbeVozidla = nullptr;
    QLabel* Label3 = nullptr;
    TcrComboEdit* cbeNasledky = nullptr;
    TcrRadioButton* SkipBtn = nullptr;
    TcrRadioButton* OverrideBtn = nullptr;
    TcrCheckBox* chbClear = nullptr;
    TcrCheckBox* chbUzemi = nullptr;
    QLabel* lblForm = nullptr;
    QFrame* bvlForm = nullptr;
    TcrRadioButton* rbtXml = nullptr;
    TcrRadioButton* rbtCsv = nullptr;

    // Nothing to skip or overwrite once the database is emptied.
    void chbClearClick();
    // The browse button of a detail file's edit.
    void cbeChodciButtonClick(TcrComboEdit* Sender);
    // A format click: every file name typed in gets the format's extension.
    void rbtXmlClick(QAbstractButton* Sender);
    // ".XML" for the tag 0, ".CSV" for 1.
    static QString FormatExtension(int Tag);
    // Name with its extension (the part after the last "." behind the last
    // folder delimiter or drive colon) replaced by Extension, or Extension
    // appended when it has none; an extension that is already Extension in
    // another case stays as spelled, and a lower-case one is replaced in
    // lower case.
    static QString ChangeFileExt(const QString& Name, const QString& Extension);
    // Whether the dialog shows the detail-file variant.
    static bool ZefuVariant();

protected:
    TImportControllerClass ControllerClass() const override;
    void FormShown() override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    // A refused input keeps the wizard open on its first page, the paths
    // typed still there, for the user to mend or choose another file.
    bool ProcessAgain() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    IImportNehodyPol* PolController() const;
};

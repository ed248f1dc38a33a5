#pragma once
// TfrmImportVid: the dialog that fills a video manager from a folder of
// video files ("Naplnění správce videopasportu:"), tests the files' names
// against the network, or deletes the files of vanished sections. The run
// itself is TVidImporter's; the dialog keeps the user's choices, shows the
// counters and lets the user break the run off.
//
// The manager browser opens it by the class name "TfrmImportVid" with the
// parameters "Database" and "Table" (the manager) and reads back "Result"
// (a run left records in the manager) and "Count" (its record count).
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/video/ImportVidCore.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TcrCheckBox;

class TfrmImportVid : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmImportVid(QWidget* Owner = nullptr);
    ~TfrmImportVid() override;

    static inline const QString ClassName = QStringLiteral("TfrmImportVid");
    // Runs the dialog modally over the manager Table of Database; true when
    // a run ended with records in the manager, Count then its record count.
    static bool Execute(const QString& Database, const QString& Table, int& Count);

    // Where the folder, the settings file to save and the one to load are
    // asked for; tests replace them.
    static std::function<QString(QWidget* Parent, const QString& Current)> ChooseFolder;
    static std::function<QString(QWidget* Parent, bool Save)> ChooseIniFile;

    void SetManager(const QString& Database, const QString& Table);
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The dialog's choices and back.
    TImportVidSettings Settings() const;
    void SetSettings(const TImportVidSettings& Value);
    // The network of the selected item (ltNone without one).
    TLayerType Network() const;
    // A run in Mode as its button starts it.
    void MakeImport(TImportVidMode Mode);
    void SaveParams();
    void LoadParams();
    bool Running() const { return FRunning; }
    int RecordCount() const { return FRecordCount; }
    bool ImportResult() const { return FResult; }
    // The user's settings section.
    QString SettingsSection() const;

    QLineEdit* dreVideo = nullptr;
    QToolButton* btnFolder = nullptr;
    QLineEdit* edtExt = nullptr;
    TcrCheckBox* chbSub = nullptr;
    TcrCheckBox* chbKal = nullptr;
    TcrCheckBox* chbClear = nullptr;
    QRadioButton* rbtBlob = nullptr;
    QRadioButton* rbtBlobRef = nullptr;
    QRadioButton* rbtRef = nullptr;
    QRadioButton* rbtUnc = nullptr;
    QRadioButton* rbtMap = nullptr;
    QComboBox* cmbLevel = nullptr;
    QLabel* lblProcessed = nullptr;
    QLabel* lblUnplaced = nullptr;
    QLabel* lblCalibrated = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnBreak = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnEnd = nullptr;

    // Closing waits for a running run to end.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void UpdateEnabled();
    void ShowCounters(const TVidImporter* Run);
    void ReadUserSettings();
    void WriteUserSettings();

    QString FDatabase;
    QString FTable;
    QList<TLayerType> FNetworks;
    bool FRunning = false;
    bool FBreak = false;
    bool FCloseRequested = false;
    bool FResult = false;
    int FRecordCount = 0;
};

// Registers "TfrmImportVid" and "TfrmImportVidMgr" by class name.
void RegisterImportVidClasses();

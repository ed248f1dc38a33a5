#pragma once
// TfrmImportVidMgr: copies the videos and track objects of another video
// manager into the active one ("Import do správce videopasportu : "). The
// source is a manager kept as a table in a folder of its own (session
// "local") or another manager of the video database. The copy itself is
// ImportVidManager, usable without the dialog.
//
// The manager browser opens it by the class name "TfrmImportVidMgr" with
// "Database" (the video database) and "Table" (the active manager) and
// reads back "Result" (at least one record was imported).
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"

#include <QList>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TcrCheckBox;

// A source identifier and the one this import gave it in the target.
struct tVidIdt
{
    TGrfIdt Source;
    TGrfIdt Target;
};

// Copies every record of Source (in the order of its track identifiers,
// with its data) and its track object into Target within one transaction of
// the target's database, under a progress run. A record that the target
// already has is skipped unless Overwrite; a colliding identifier gets the
// target's next free number, once per source identifier. True when at
// least one record and its object were written.
bool ImportVidManager(const IVidFilePtr& Source, const IVidObjFilePtr& SourceTrack, const IVidFilePtr& Target,
                      const IVidObjFilePtr& TargetTrack, bool Overwrite);

class TfrmImportVidMgr : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmImportVidMgr(QWidget* Owner = nullptr);
    ~TfrmImportVidMgr() override;

    static inline const QString ClassName = QStringLiteral("TfrmImportVidMgr");
    // Opens the active manager Table of Database and runs the dialog; true
    // when at least one record was imported. A manager that does not open
    // gives its open error and false.
    // Count, when given, gets the active manager's record count afterwards.
    static bool Execute(const QString& Database, const QString& Table, int* Count = nullptr);

    // The choosers of the source: a manager table in a folder (the folder
    // and the table's name) and another manager of the video database;
    // tests replace them.
    static std::function<bool(QWidget* Parent, QString& Folder, QString& Table)> ChooseFile;
    static std::function<bool(QWidget* Parent, const QString& Database, const QString& Active, QString& Name)>
        ChooseManager;

    // The active manager's files; false with the open error shown.
    bool OpenTarget(const QString& Database, const QString& Table);
    void DoImport();
    bool Imported() const { return FImported; }
    bool ExecuteResult(int ModalResult) override;

    QRadioButton* rbtFile = nullptr;
    QLineEdit* edtFile = nullptr;
    QToolButton* btnFile = nullptr;
    QRadioButton* rbtMgr = nullptr;
    QLineEdit* edtMgr = nullptr;
    QToolButton* btnMgr = nullptr;
    TcrCheckBox* chbOverwrite = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnEnd = nullptr;

private:
    void UpdateEnabled();

    QString FDatabase;
    QString FTable;
    QString FFileFolder;
    IVidFilePtr FTarget;
    IVidObjFilePtr FTargetTrack;
    IVidFilePtr FSource;
    IVidObjFilePtr FSourceTrack;
    bool FImported = false;
};

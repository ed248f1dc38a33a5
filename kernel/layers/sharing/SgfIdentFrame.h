#pragma once
// The panel of the identification tool window for an object of a shared
// graphic file: its file, identifier, kind, level, label, history and
// description, and the commands that open its database record and its
// documents through the sharing's definition. Main thread.
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/sharing/SgfDefinition.h"

class IGrfObject;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

class TSgfIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TSgfIdentFrame(QWidget* Owner = nullptr);

    static inline const QString UnknownLevelName = QStringLiteral("neznámé jméno vrstvy");

    void Activate() override;
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    // The binding of the object's level completed for its table: an empty
    // database becomes the object's, every "%*%" (SQL) or "*" its table.
    Sgf::TSgfBinding ObjectBinding() const;
    // "Prohlížení databáze" and "Prohlížení dokumentace".
    virtual void DbShow();
    virtual void DocumentsShow();

    QTabWidget* PageControl = nullptr;
    QLineEdit* TableNameEdi = nullptr;
    QLineEdit* NumberEdi = nullptr;
    QLineEdit* SpecifEdi = nullptr;
    QLineEdit* KindEdi = nullptr;
    QLineEdit* LevelNumberEdi = nullptr;
    QLineEdit* LevelNameEdi = nullptr;
    QLineEdit* LabelEdi = nullptr;
    QLineEdit* CreationUserEdi = nullptr;
    QLineEdit* CreationTimeEdi = nullptr;
    QLineEdit* UpdateUserEdi = nullptr;
    QLineEdit* UpdateTimeEdi = nullptr;
    QPlainTextEdit* InfoEdi = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* A_DbShow = nullptr;
    QAction* A_DocumentsShow = nullptr;

protected:
    // Fills the three pages from FObject (cleared without one), the level's
    // name from the file's level table as layer Layer reads it, and binds
    // the program's copy command once.
    void ShowObject(TLayerType Layer);

    std::shared_ptr<IGrfObject> FObject;

private:
    IMapCfgStoragePtr FDefinition;
    QString FSharingName;
    QAction* FCopy = nullptr;
};

// Registers the class name "TSgfIdentFrame": run for ltSgf it puts the frame
// into the identification tool window.
void RegisterSgfIdentFrameClass();

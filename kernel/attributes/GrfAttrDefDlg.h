#pragma once
// TfrmGrfAttrDef: graphic attributes set on the objects of definitions
// ("Nastavení grafických atributů"), in the graphic attributes frame. One
// form edits one definition in memory (the chosen objects, or all); the
// other edits every object of a list of definitions of one kind and writes
// each definition back at once.
//
// The many-definitions form works on copies of the cache's definitions: a
// copy is written, and only a definition that was written is announced to
// the cache (and so to every client); a failed write leaves the cache's
// instance as it was. A number the table lacks is skipped with a warning
// rather than written as an empty definition. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QList>

class QPushButton;
class TcrStatusBar;
class TGrfAttributesFrame;

class TfrmGrfAttrDef : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmGrfAttrDef(QWidget* Owner = nullptr);
    ~TfrmGrfAttrDef() override;

    // One definition: the objects of SelectedObjs (all when empty) of ObjDef.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QList<int>& SelectedObjs,
                        const IObjDefPtr& ObjDef, const QString& Password);
    // Many definitions: the numbers of kind Kind in the table.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QList<int32_t>& Numbers,
                        uint8_t Kind, const QString& Password);
    // Registers "TfrmGrfAttrDef" by class name: parameters "DatabaseName",
    // "TableName", "Password", and either "DefNumbers" and "DefKind" (many
    // definitions) or "ObjDef" (an IObjDefPtr) and "SelectedObjs" (one).
    static void Register();

    TGrfAttributesFrame* GrfAttributesFrame = nullptr;
    QPushButton* sbtPerform = nullptr;
    QPushButton* sbtCancel = nullptr;
    TcrStatusBar* stbGrfAttrDef = nullptr;

    // Loads the frame (what the showing does).
    void FormShow();
    // Writes the frame as "Provést" does.
    void sbtPerformClick();

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The cache's definition of a number; null when the table has none.
    IObjDefPtr CachedDef(int32_t Number) const;
    QList<IGrfObjectPtr> ChosenObjects() const;

    bool FOneDefinition = false;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    uint8_t FDefKind = 0;
    IObjDefPtr FObjDef;
    QList<int32_t> FSelectedObjs;
    bool FShownOnce = false;
};

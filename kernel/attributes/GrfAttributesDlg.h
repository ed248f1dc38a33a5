#pragma once
// The two dialogs that put the attribute frame to work.
//
// TfrmGrfAttributes changes the display attributes of many objects of one
// graphic file in one run: of the selection when the file is the active file
// of the graphic-file layer and has a selection, else of every object of the
// file. It first reads those objects (when the user agrees), so the tree shows
// which attributes agree, then writes only what the user changed, to objects
// of the levels the application lets the user edit, and only description
// attributes to objects under a graphic lock, in one undo step.
//
// TGrfAttributeDlg edits the attributes of one object of one kind (the
// template object of the text import, for example).
//
// Both are reached by their class names ("TfrmGrfAttributes" with the
// parameters "DatabaseName", "TableName", "Password"; "TGrfAttributeDlg" with
// "DatabaseName", "TableName", "Object" (an IMapObjectPtr) and
// "StyleDefinition") once RegisterAttributesClasses has run. Main thread only.
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/BaseForm.h"

#include <functional>
#include <memory>

class IGrfFile;
class IMapObject;
class ISelectFile;
class IGrfObject;
class QPushButton;
class TcrStatusBar;

// What both dialogs are made of: the frame, the button panel with the
// dialog's action button and "Návrat", and the status bar that shows the
// frame's status line. The dialog fills the frame when it is first shown.
class TGrfAttributesForm : public TxForm
{
    Q_OBJECT

public:
    ~TGrfAttributesForm() override;

    TGrfAttributesFrame* GrfAttributesFrame = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* sbtCancel = nullptr;
    TcrStatusBar* stbAttributes = nullptr;

    // Runs through the seam of modal dialogs, so tests answer it.
    bool DoExecute() override;
    // Fills the tree; run once, when the dialog is first shown.
    virtual void FormShow() = 0;

protected:
    TGrfAttributesForm(QWidget* Owner, const QString& Name, const QString& Caption);
    // The dialog's own button, before "Návrat"; a click on it runs OnAction,
    // an exception of ours being reported.
    QPushButton* ActionButton(const QString& Name, const QString& Caption, std::function<void()> OnAction);
    void showEvent(QShowEvent* Event) override;
    void UpdateStatus();

private:
    bool FShown = false;
};

class TfrmGrfAttributes : public TGrfAttributesForm
{
    Q_OBJECT

public:
    explicit TfrmGrfAttributes(QWidget* Owner = nullptr);
    ~TfrmGrfAttributes() override;

    // Opens the graphic file and runs the dialog on it; true when the
    // attributes were written ("Provést"). A file that cannot be opened is
    // reported and the dialog does not open.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QString& Password);

    // The keys of the optional question and information.
    static const QString LoadQuestionKey;
    static const QString LockInfoKey;
    // The caption of the undo step.
    static const QString ArchiveCaption;

    QPushButton* sbtPerform = nullptr;

    // Opens the file (raising the open error as EMsg) and decides whether
    // the dialog works on the layer's selection.
    void OpenFile(const QString& DatabaseName, const QString& TableName, const QString& Password);
    // Fills the tree: the question, the read of the objects, the outcome.
    void FormShow() override;
    // "Provést": writes the changed attributes into the objects, then closes
    // with OK. An exception leaves after the undo step was closed.
    void sbtPerformClick();
    // The condition that leaves out the levels the application refuses to
    // let the user edit: "not (source.Level in (3,4))", empty when none.
    QString ExcludedLevelsFilter() const;
    // The condition of the write pass over the whole file: kinds 1 to 9 and,
    // when there is one, the level condition.
    QString WriteCondition() const;

    // What the showing found.
    const std::shared_ptr<IGrfFile>& GrfFile() const { return FGrfFile; }
    bool UsedSelectFile() const { return FUsedSelectFile; }
    int NonGrfLockRecCount() const { return FNonGrfLockRecCount; }
    int LockedCount() const { return FLockedCount; }
    TReadResult ReadResult() const { return FReadResult; }

private:
    // The selection of the layer that the dialog works on; null when it
    // works on the whole file.
    std::shared_ptr<ISelectFile> Selection() const;
    // Reads the objects the dialog works on, restricted by the level filter.
    TReadResult ReadObjects(const QString& Caption, const std::function<void(const std::shared_ptr<IGrfObject>&)>& Proc);
    void LoadDefaults();

    std::shared_ptr<IGrfFile> FGrfFile;
    bool FUsedSelectFile = false;
    int FNonGrfLockRecCount = 0;
    int FLockedCount = 0;
    TReadResult FReadResult = lrAbort;
};

class TGrfAttributeDlg : public TGrfAttributesForm
{
    Q_OBJECT

public:
    explicit TGrfAttributeDlg(QWidget* Owner = nullptr);
    ~TGrfAttributeDlg() override;

    // Edits the attributes of Obj; true when the dialog closed with OK,
    // which it does only when Obj was changed.
    static bool Execute(const QString& DatabaseName, const QString& TableName,
                        const std::shared_ptr<IMapObject>& Obj, bool StyleDefinition);

    QPushButton* sbtApply = nullptr;

    void SetObject(const QString& DatabaseName, const QString& TableName, const std::shared_ptr<IMapObject>& Obj,
                   bool StyleDefinition);
    void FormShow() override;
    // "Použít": writes the changed attributes into the object; OK when
    // something was written, Cancel otherwise.
    void sbtApplyClick();

private:
    std::shared_ptr<IMapObject> FObj;
};

// Registers "TfrmGrfAttributes" and "TGrfAttributeDlg" by class name.
void RegisterGrfAttributesDialogs();

#pragma once
// TfrmObjStyles ("Editor stylů"): the styles of one style theme in a tree,
// their graphic attributes edited in the graphic-attributes frame. A style
// is a named set of attributes for one or more object kinds, found at three
// places: registered by the application (names and kinds only), in the
// standard style table shared by all users ("Styles", kind 132, specif the
// theme, number 0) and in the user's private table ("PrivateStyles" of the
// configuration database, number the user's), whose entries override the
// standard ones for that user. Names and descriptions are paths whose parts
// are separated by "\".
//
// The user adds, renames, removes and resets styles; OK writes the marked
// ones into the private table or, with the right to save as standard and
// " Uložit jako standard" checked, into the standard table. The files are
// written only on OK. With that right the standard table is locked while
// the dialog is open; the lock is released on every way out, an error on
// the way included.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFile.h"

#include <QList>
#include <QString>
#include <memory>

class IGrfObject;
class IObjStyles;
class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QToolBar;
class TcrStatusBar;
class TcrTreeView;
class TGrfAttributesFrame;
struct TVirtualNode;

enum TStyleOrigin { soApplication, soStandard, soPrivate };

// One node of the styles tree. Folder nodes have an empty Name and no
// objects.
struct TStyleNode
{
    bool AppDefined = false;
    TStyleOrigin Origin = soApplication;
    // The full identifier and description, parts separated by "\".
    QString Name;
    QString Description;
    // One graphic object per kind of the style, carrying its attributes.
    QList<std::shared_ptr<IGrfObject>> Objects;
    // The node's own last part of the identifier and of the description.
    QString NameSegment;
    QString DescriptionSegment;
    // Marked styles are written on OK.
    bool Marked = false;
};

class TfrmObjStyles : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmObjStyles(QWidget* Owner = nullptr);
    ~TfrmObjStyles() override;

    static const QString RightName; // "Tools\Grf\Styles\EditObjStyles\SaveToDefault"
    static const QString PrivateTableName; // "PrivateStyles"
    static constexpr uint8_t StylesKind = 132;
    enum TColumn { colName, colKind, colIdent };

    // Edits the styles of theme aTheme of the styles file aTableName in
    // aDatabaseName; true when confirmed.
    static bool Execute(int32_t aTheme, const QString& aDatabaseName, const QString& aPassword,
                        const QString& aTableName);
    // Registers "TfrmObjStyles" by class name (parameters "StyleTheme",
    // "DatabaseName", "Password", "TableName").
    static void Register();

    // ---- controls ----
    TcrTreeView* trvStyles = nullptr;
    QMenu* pmnHeaderStyles = nullptr;
    QList<QAction*> HeaderItems;
    TcrStatusBar* stbStyles = nullptr;
    QCheckBox* chbSaveAsDefault = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    TGrfAttributesFrame* GrfAttributesFrame = nullptr;
    QToolBar* tlbTools = nullptr;
    QMenu* pmnTools = nullptr;
    QAction* actAddStyle = nullptr;
    QAction* actRemoveStyle = nullptr;
    QAction* actRenameStyle = nullptr;
    QAction* actLoadDefault = nullptr;

    // ---- state ----
    int32_t Theme() const { return FTheme; }
    bool SaveAsDefaultRight() const { return FSaveAsDefaultRight; }
    bool Locked() const { return FLocked; }
    int StyleCount() const { return FStyleCount; }
    const std::shared_ptr<IObjStyles>& StandardStyles() const { return FStandard; }
    const std::shared_ptr<IObjStyles>& PrivateStyles() const { return FPrivate; }
    TStyleNode* Data(TVirtualNode* Node) const;

    // ---- the tree ----
    void LoadStyleTree();
    // Adds a style below Folder (the top level for null); returns its leaf.
    TVirtualNode* AddStyleNode(TVirtualNode* Folder, bool AppDefined, const QString& Name, const QString& Description,
                               const std::shared_ptr<IGrfObject>& Obj, TStyleOrigin Origin);
    // The first child of Node (top level for null) that matches Part: a
    // folder by its name part, a leaf by its name part and, unless Kind is
    // 0, holding an object of Kind. Null when none.
    TVirtualNode* FindChildNode(TVirtualNode* Node, const QString& Part, uint8_t Kind);
    static bool IsFolder(const TVirtualNode* Node, const TStyleNode& Data);
    // The styles (leaves) the selection stands for, a selected folder for
    // every style below it, in tree order.
    QList<TVirtualNode*> SelectedStyles();
    // The frame loaded anew with the selection.
    void trvStylesChange();
    // The frame's edits stored into the styles it was loaded with.
    void StoreFrameEdits();
    // A click on the node's check box, and Space.
    void ToggleMark(TVirtualNode* Node);
    void ToggleSelectedMarks();
    void UpdateActions();
    void UpdateStatus();

    // ---- what a node shows ----
    QString CellText(TVirtualNode* Node, int Column);
    bool Bold(TVirtualNode* Node);
    bool Grey(TVirtualNode* Node);
    int StateImage(TVirtualNode* Node);
    int OverlayImage(TVirtualNode* Node);
    int NormalImage(TVirtualNode* Node);
    QString StatusText(int Panel) const;

    // ---- commands ----
    void actAddStyleExecute();
    void actRemoveStyleExecute();
    void actRenameStyleExecute();
    void actLoadDefaultExecute();
    // Renames the style (the last part of its description); false with the
    // message shown when NewName holds the reserved "\".
    bool RenameStyle(TVirtualNode* Node, const QString& NewName);
    // OK's work; raises on a failed write.
    void sbtOKClick();
    // The OK button: sbtOKClick, its error shown; 1 when the dialog may
    // close as confirmed, 0 when it ended with an error.
    int OkClick();

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateLayout();
    void ReleaseLock();
    IGrfFilePtr OpenStylesFile(const QString& What, const QString& Database, const QString& Table);
    std::shared_ptr<IObjStyles> ReadStyles(const IGrfFilePtr& File, int32_t Number);
    // Whether the standard table holds the style under its name for one of
    // its kinds (for Kind 0), or for Kind.
    bool InStandard(const TStyleNode& Style, uint8_t Kind = 0) const;
    // Walks the styles below Node (Node itself when it is a leaf).
    void ForStyles(TVirtualNode* Node, const std::function<void(TVirtualNode*)>& Proc);
    bool AnyStyleBelow(TVirtualNode* Node, const std::function<bool(const TStyleNode&)>& Test);
    void SelectOnly(TVirtualNode* Node);
    // Removal's visit of a selected node (a folder with its subtree).
    void RemoveVisit(TVirtualNode* Node);
    // The attributes of the style's table of that origin given to Obj.
    void ApplyFrom(const std::shared_ptr<IObjStyles>& Table, const QString& Name, IGrfObject& Obj);
    void WriteFile(const IGrfFilePtr& File, const std::shared_ptr<IObjStyles>& Table, const QString& What);

    int32_t FTheme = 0;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    QString FCfgDatabaseName;
    int32_t FUserNumber = 0;
    IGrfFilePtr FStandardFile;
    IGrfFilePtr FPrivateFile;
    std::shared_ptr<IObjStyles> FStandard;
    std::shared_ptr<IObjStyles> FPrivate;
    QByteArray FStandardCopy;
    QByteArray FPrivateCopy;
    int FStyleCount = 0;
    bool FSaveAsDefaultRight = false;
    bool FLocked = false;
    // The styles the frame was last loaded with.
    QList<TVirtualNode*> FLoaded;
    bool FInChange = false;
};

#pragma once
// The theme managers of the graphic files' styles file ("Styles" of the
// working database): TObjStyleThemesDlg edits the style themes (kind 140),
// TObjLabelThemesDlg the label themes (kind 141). Themes are added, renamed
// and removed in a tree; OK rewrites the table in tree order, inside one
// archive step, and the cache is told. The style manager then offers to
// delete the standard and private style tables of the removed themes.
//
// The theme table is locked before the dialog shows and released on every
// way out of Execute, an error included. Theme number 0 means "no theme"
// and is never added. Themes the application registers are shown greyed and
// stay as they are.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFile.h"

#include <QString>

class IObjStyleThemes;
class QAction;
class QMenu;
class QPushButton;
class TcrStatusBar;
class TcrTreeView;
struct TVirtualNode;

class TObjThemesDlg : public TxForm
{
    Q_OBJECT

public:
    enum TThemeKind { tkStyle, tkLabel };
    struct TNodeData
    {
        int32_t Number = 0;
        QString Name;
    };

    explicit TObjThemesDlg(TThemeKind Kind, QWidget* Owner = nullptr);
    ~TObjThemesDlg() override;

    // Edits the theme table of that kind; true when confirmed.
    static bool Execute(TThemeKind Kind);
    // Registers "TObjStyleThemesDlg" and "TObjLabelThemesDlg" by class name.
    static void Register();

    // The table's kind in the styles file.
    static uint8_t TableKind(TThemeKind Kind) { return Kind == tkStyle ? 140 : 141; }

    TcrTreeView* Tree = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* InsertMnu = nullptr;
    QAction* EditMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    TcrStatusBar* stbObjLevels = nullptr;

    TThemeKind Kind() const { return FKind; }
    const std::shared_ptr<IObjStyleThemes>& Themes() const { return FThemes; }
    void SetThemes(const std::shared_ptr<IObjStyleThemes>& Value) { FThemes = Value; }

    void LoadTree();
    void UpdateStatus();
    // One more than the highest enabled theme, past the application's.
    int32_t ProposedNumber();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ReportBtnClick();
    void OkBtnClick();

    TNodeData* Data(TVirtualNode* Node) const;
    QString StatusText() const;
    // The report's page as it is shown.
    static QString ReportTitle() { return QStringLiteral("Témata"); }

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CreateLayout();
    bool AppThemeExists(int32_t Number) const;
    QList<int32_t> AppThemeNumbers() const;
    void SelectOnly(TVirtualNode* Node);

    TThemeKind FKind;
    std::shared_ptr<IObjStyleThemes> FThemes;
    bool FShownOnce = false;
};

class TObjStyleThemesDlg : public TObjThemesDlg
{
    Q_OBJECT

public:
    explicit TObjStyleThemesDlg(QWidget* Owner = nullptr) : TObjThemesDlg(tkStyle, Owner) {}
    static bool Execute() { return TObjThemesDlg::Execute(tkStyle); }
};

class TObjLabelThemesDlg : public TObjThemesDlg
{
    Q_OBJECT

public:
    explicit TObjLabelThemesDlg(QWidget* Owner = nullptr) : TObjThemesDlg(tkLabel, Owner) {}
    static bool Execute() { return TObjThemesDlg::Execute(tkLabel); }
};

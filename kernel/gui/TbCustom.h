#pragma once
// A tool bar that the user assembled: named, holding buttons of any
// registered action, drop-down groups of actions, separators and labels,
// with images from the program's image list. The GUI registry builds one
// per "toolbar" element of the user's custom tool bar text:
//
//   <CustomToolbars>
//     <toolbar Caption="Moje" Name="TB123" ImageIndex="523">
//       <action Caption="Uložit" Hint="..." Name="A_Save" ImageIndex="5"/>
//       <submenu Caption="Tisk" Hint="..." ImageIndex="7"> ... </submenu>
//       <separator/>
//       <text Caption="Popiska"/>
//     </toolbar>
//   </CustomToolbars>
//
// An item names its action; an action that is not registered gives a
// disabled "Akce nenalezena" button and the text keeps the name. Main
// thread only.
#include "kernel/base/Xml.h"
#include "kernel/forms/MapToolBar.h"

#include <QList>
#include <QPointer>

class QAction;
class QMenu;

// The images of the custom tool bars and their items.
constexpr int CustomToolBarImage = 523;
constexpr int MissingActionImage = 527;

// Reading an element of the custom tool bar text: the attribute's text
// (Default when it is missing); "ImageIndex" as a number (Default when it
// is missing or no number).
QString CustomBarAttribute(const IXmlNodePtr& Node, const QString& Name, const QString& Default);
int CustomBarImageAttribute(const IXmlNodePtr& Node, int Default);

class TTbCustom : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbCustom(QWidget* Owner);
    ~TTbCustom() override;

    // Builds the bar from its "toolbar" element: name, caption, image and the
    // items in document order, then the settings button.
    void CreateActions(const IXmlNodePtr& Xml);

    // The action that edits the custom tool bars, run by the settings
    // button and the menu's "Nastavení".
    static const QString SettingsActionName;

    // "Nastavení" of the bar's menu, the settings button at the end of the
    // bar, and the two check items of the menu's "Zobrazovat".
    QAction* SettingsMnu = nullptr;
    QAction* SettingsBtn = nullptr;
    QMenu* mniVisible = nullptr;
    QAction* VisibleLabelsBtn = nullptr;
    QAction* VisibleSettingsButton = nullptr;

    void SetProperties() override;
    // Labels or images only, the settings button shown or not, groups and
    // labels enabled while no tracked long process runs.
    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The bar's items as built, in document order, nested ones included.
    enum TItemKind { ikAction, ikSubmenu, ikSeparator, ikText };
    struct TItem
    {
        TItemKind Kind;
        QAction* Item;
        // The registered action a button runs; null for other kinds and for
        // a missing action.
        QPointer<QAction> Target;
    };
    const QList<TItem>& Items() const { return FItems; }

    // A template may be common to all users, so it is not trusted: deeper
    // submenus and further items are left out, with one warning each.
    static constexpr int MaxDepth = 16;
    static constexpr int MaxItems = 1000;

private:
    // Builds the children of Xml into the bar (Menu null) or into Menu,
    // Depth submenus deep.
    void BuildItems(const IXmlNodePtr& Xml, QMenu* Menu, int Depth = 0);
    bool FDepthCut = false;
    bool FCountCut = false;
    void AddItem(QAction* Item, QMenu* Menu);
    // Runs the registered settings action when there is one.
    static void RunSettings();

    QList<TItem> FItems;
};

#pragma once
// The identification frame of graphic objects: what the identification tool
// window shows for an identified object of the graphic-file layer. Three
// pages give the object's identity ("Obecné"), its history ("Historie") and
// its description ("Popis"); a tool bar offers the object actions meant for
// identified objects and a button that adds the object to the work file's
// selection or takes it out.
//
// The description costs the object a read of its whole description, so it
// is loaded only when its page shows, once per identified object. The action
// buttons are bound to the object tool bar's registered actions and show the
// state that bar gives them. The graphic-file layer registers the frame for
// ltGrf with the identification tool window. Main thread only.
#include "kernel/layers/TwIdent.h"

#include <memory>

class IGrfObject;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QWidget;
class TcrDateEdit;
class TcrPage;
class TcrPageControl;
class TcrTimeEdit;

class TGrfIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TGrfIdentFrame(QWidget* Owner = nullptr);

    // The images of mniSelect: the object in the selection, and not.
    static constexpr int SelectedImage = 330;
    static constexpr int UnselectedImage = 23;
    static inline const QString UnknownLevelName = QStringLiteral("neznámé jméno vrstvy");

    // Builds the action buttons and shows the first page.
    void Activate() override;
    // Shows the identified object.
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    void UpdateControls() override {}
    // Loads the description when the page of tab NewIndex about to show is
    // the description's.
    void PageControlChanging(int NewIndex);
    // Toggles the object in the work file's selection.
    void mniSelectClick();

    TcrPageControl* PageControl = nullptr;
    TcrPage* MainSht = nullptr;
    TcrPage* HistorySht = nullptr;
    TcrPage* DescriptionSht = nullptr;
    QLineEdit* TableNameEdi = nullptr;
    QLineEdit* LabelEdi = nullptr;
    QLineEdit* SpecifEdi = nullptr;
    QLineEdit* NumberEdi = nullptr;
    QLineEdit* KindEdi = nullptr;
    QLineEdit* LevelNameEdi = nullptr;
    QLineEdit* LevelNumberEdi = nullptr;
    QLineEdit* CreationUserEdi = nullptr;
    QLineEdit* UpdateUserEdi = nullptr;
    TcrDateEdit* dedCreationTime = nullptr;
    TcrDateEdit* dedUpdateTime = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
    QPlainTextEdit* InfoEdi = nullptr;
    QWidget* Panel1 = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* mniSelect = nullptr;

    // The identified object; null before the first Update.
    const std::shared_ptr<IGrfObject>& Object() const { return G; }
    bool InfoLoaded() const { return FInfoLoaded; }

protected:
    // Shows Obj (null: clears) on the pages, its level named LevelName and
    // labelled Label: what every frame of graphic objects shows.
    void ShowObject(const std::shared_ptr<IGrfObject>& Obj, const QString& LevelName, const QString& Label);

private:
    void LoadInfo();
    // Shows the state of mniSelect for the object's membership.
    void ShowSelected(bool Selected);
    void AddGap(int Width);

    std::shared_ptr<IGrfObject> G;
    bool FInfoLoaded = false;
};

// Registers the class "TGrfIdentFrame": run with "LayerType" by the
// graphic-file layer's activation, it gives the identification tool window
// this frame for graphic objects.
void RegisterGrfIdentFrameClass();

#pragma once
// The page control that holds a database mask: its pages carry the mask's
// components, and its mode decides which classes they are. In the designer
// mode (mmWizard) they are the design components, in the viewer modes the
// run-time viewer controls, made read-only in mmViewer and left with their
// stored flags in mmEditor. The control reads and writes the mask document,
// and binds the viewer controls to the record of one map object in its
// data source (LoadData, SaveData), or builds a default mask from the data
// source's fields when no mask was designed.
//
// The lookups of the viewer controls (code files, common code files,
// company register, documentation) reach the rest of the system only through
// the control's events, which the dialog that shows the mask assigns.
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/DesigningComponent.h"
#include "kernel/controls/PageControl.h"
#include "kernel/tools/masks/MaskDesignComponents.h"
#include "kernel/tools/masks/MaskDocument.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class IidaDatabase;
class IidaQuery;
using IidaDatabasePtr = std::shared_ptr<IidaDatabase>;
using IidaQueryPtr = std::shared_ptr<IidaQuery>;

enum TMaskWizardMode { mmWizard, mmViewer, mmEditor };

class TcrCustomMaskWizard;

using TBeforeComponentCreateEvent = std::function<void(QObject* Sender, TmwComponentType& aComponentType)>;
using TmwComponentNotifyEvent = std::function<void(QObject* Sender, QWidget* aComponent)>;
using TGetCodeFileNameEvent = std::function<void(TmwCodeFileType aType, qint64 aNumber, QString& aName)>;
using TSelectCodeFileNumberEvent = std::function<bool(TmwCodeFileType aType, qint64& aNumber)>;
using TGetCommonCodeFileNameEvent =
    std::function<void(QObject* Sender, const QString& aDatabaseName, const QString& aTableName,
                       const QString& aCodeName, const QString& aCodeField, const QString& aNameField,
                       const QVariant& aCode, QVariant& aName)>;
using TSelectCommonCodeFileCodeEvent =
    std::function<bool(QObject* Sender, const QString& aDatabaseName, const QString& aTableName,
                       const QString& aCodeField, QVariant& aCode)>;
using TDocumentationShowEvent = std::function<void(QObject* Sender, const TGrfIdt& aIdt, bool aReadOnly)>;
using TGetCompanyFileValueEvent =
    std::function<void(QObject* Sender, const QString& aFieldName, const QString& aCodeBookName,
                       quint32 aCompanyNumber, QVariant& aValue)>;
using TSelectCompanyFileIdEvent =
    std::function<bool(QObject* Sender, const QString& aCodeBookName, quint32& aCompanyNumber)>;

// One page of the mask: the design surface of its components.
class TmwPage : public TcrPage, public IDesignSurface, public IMaskDesignPage
{
    Q_OBJECT
public:
    explicit TmwPage(TcrCustomMaskWizard* Owner);

    bool GridUse() const { return FGridUse; }
    void SetGridUse(bool Value);
    uint16_t GridSize() const { return FGridSize; }
    void SetGridSize(uint16_t Value);
    TmwCustomComponent* ActiveComponent() const { return FActiveComponent; }
    // The active component carries the active grab squares.
    void SetActiveComponent(TmwCustomComponent* Value);
    // The page's design components in page order.
    QList<TmwCustomComponent*> DesignComponents() const;
    // The rubber band being drawn, in page coordinates; empty when none.
    QRect SelectRect() const { return FSelectRect; }
    void SetSelectRect(const QRect& Value);

    void SetChildOrder(QWidget* Child, int Position) override;
    IidaDataSourcePtr MaskDataSource() const override;

    // The mask's components on the page, in the order they were created:
    // design components or viewer controls, by the control's mode.
    QList<QWidget*> Components() const;

protected:
    void Paint(QPainter& Canvas) override;
    // The designer's gestures on the free surface of the page.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QPoint PagePoint(const QMouseEvent& Event) const;

    QPointer<TcrCustomMaskWizard> FOwner;
    bool FGridUse = true;
    uint16_t FGridSize = 10;
    QPointer<TmwCustomComponent> FActiveComponent;
    QRect FSelectRect;
};

class TcrCustomMaskWizard : public TcrCustomPageControl, public IMaskDocumentHolder
{
    Q_OBJECT
public:
    explicit TcrCustomMaskWizard(QWidget* Parent = nullptr);
    ~TcrCustomMaskWizard() override;

    TMaskWizardMode Mode() const { return FMode; }
    // Set before a mask is loaded: it decides the classes created.
    void SetMode(TMaskWizardMode Value);
    bool GridUse() const { return FGridUse; }
    void SetGridUse(bool Value);
    uint16_t GridSize() const { return FGridSize; }
    // 0 is ignored: there is no grid of no pixels.
    void SetGridSize(uint16_t Value);
    const TGrfIdt& Idt() const { return FIdt; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }
    const IidaDataSourcePtr& DataSource() const { return FDataSource; }
    void SetDataSource(const IidaDataSourcePtr& Value) { FDataSource = Value; }
    bool Loading() const { return FLoading > 0; }

    TmwPage* MaskPage(int Index) const;
    TmwPage* ActiveMaskPage() const;
    bool ValidActivePageIndex() const;
    // Selected components of the active page; 0 without a valid one.
    int SelectComponentCount() const;
    TmwCustomComponent* ActiveComponent() const;

    // The operations of the designer on the active page.
    void ComponentsRemove(TComponentFilter aComponentFilter);
    void ComponentsSelectAll();
    void ComponentsDeselect(bool WithoutActive);
    // The seven basic alignments relative to the active component; nothing
    // without one, and the other five values do nothing.
    void ComponentsAlignment(TComponentAlignment aComponentAlignment);
    void ComponentsCopyToClipboard();
    // Raises EMsg "Invalid XML structure." for a clipboard document of
    // another kind; the additive flag is cleared on every path.
    void ComponentsPasteFromClipboard();
    // Moves (dx, dy) and sizes (dw, dh) every selected component of the
    // active page; sizes stay at least one pixel.
    void ComponentsMoveBy(int dx, int dy, int dw, int dh);

    // While set, a component that becomes selected joins the selection
    // instead of replacing it.
    bool AdditiveSelection() const { return FAdditive; }
    void SetAdditiveSelection(bool Value) { FAdditive = Value; }
    // The gesture of a mouse on a page (page coordinates): a new component
    // of the type OnBeforeComponentCreate answers, or a rubber band.
    void GestureDown(TmwPage* Page, QPoint Point);
    void GestureMove(TmwPage* Page, QPoint Point);
    void GestureUp(TmwPage* Page, QPoint Point, Qt::KeyboardModifiers Modifiers);
    bool GestureRunning() const { return FGesturePage != nullptr; }

    TmwPage* PageAdd();
    void PageRemove(int aIndex);
    void PagesRemove();

    // A new component of the type on the active page: a design component in
    // the designer mode, a viewer control otherwise; null for mwctNone.
    QWidget* ComponentAdd(TmwComponentType aComponentType);

    // Documents. SaveToXML clears Changed.
    void SaveToXML(IXmlDocumentPtr& aXMLDoc);
    void LoadFromXML(const IXmlDocumentPtr& aXMLDoc);
    void LoadFromStream(QIODevice& aStream);
    void LoadFromFile(const QString& aFileName);
    QByteArray SaveToBytes();
    void SaveToFile(const QString& aFileName);
    void LoadBlankMask();

    // The record of one map object: found in the data source, shown, and
    // collected back with the checks of the controls.
    bool LoadData(const TGrfIdt& aIdt);
    bool SaveData(void* aRec);
    void LoadDefaultMask();

    // The popup menu of the pages and its three commands.
    QMenu* PagesMenu() const { return FMenu; }
    QAction* AddPageAction() const { return FAddPage; }
    QAction* RemovePageAction() const { return FRemovePage; }
    QAction* RenamePageAction() const { return FRenamePage; }

    // After a page was added, removed or renamed, outside loading (the tab
    // control's OnChange tells of every change of the tab shown).
    std::function<void(QObject* Sender)> OnPagesChange;
    TBeforeComponentCreateEvent OnBeforeComponentCreate;
    TmwComponentNotifyEvent OnAfterComponentCreate;
    TmwComponentNotifyEvent OnComponentChange;
    TmwComponentNotifyEvent OnComponentMove;
    TmwComponentNotifyEvent OnComponentResize;
    TGetCodeFileNameEvent OnGetCodeFileName;
    TSelectCodeFileNumberEvent OnSelectCodeFileNumber;
    TGetCommonCodeFileNameEvent OnGetCommonCodeFileName;
    TSelectCommonCodeFileCodeEvent OnSelectCommonCodeFileCode;
    TDocumentationShowEvent OnDocumentationShow;
    TGetCompanyFileValueEvent OnGetCompanyFileValue;
    TSelectCompanyFileIdEvent OnSelectCompanyFileId;

    // IMaskDocumentHolder
    void BeginLoad() override;
    void EndLoad() override;
    void ClearPages() override;
    QSize MaskSize() const override;
    void ResizeOwnerForm(int dWidth, int dHeight) override;
    int AddPage(const QString& Caption) override;
    void LoadComponent(int Page, TmwComponentType Type, const IXmlNodePtr& Element, int Version) override;
    void PageLoaded(int Page, const QString& ActiveComponentName) override;
    void SetActivePageIndex(int Index) override { TcrCustomPageControl::SetActivePageIndex(Index); }
    int PageCount() const override { return TcrCustomPageControl::PageCount(); }
    int ActivePageIndex() const override { return TcrCustomPageControl::ActivePageIndex(); }
    QString PageCaption(int Page) const override;
    QString PageActiveComponentName(int Page) const override;
    int ComponentCount(int Page) const override;
    TmwComponentType ComponentType(int Page, int Index) const override;
    void SaveComponent(int Page, int Index, const IXmlNodePtr& Element) const override;

protected:
    bool CanChange(int NewIndex) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void MarkChanged();
    void SelectChanged(TmwCustomComponent* Component, TSelectMode Mode);
    QList<TDesigningComponent*> ActiveGroup(const QWidget* Member) const;
    void PopupAddPage();
    void PopupRemovePage();
    void PopupRenamePage();
    // The lookups and buttons of a viewer control loaded in a viewer mode.
    void WireViewerControl(QWidget& Control);
    void ConnectDesignComponent(TmwCustomComponent& Component);
    // Widens the data controls of the first page to the right edge.
    void StretchDefaultMask();

    TMaskWizardMode FMode = mmWizard;
    bool FGridUse = true;
    uint16_t FGridSize = 10;
    TGrfIdt FIdt;
    bool FChanged = false;
    int FLoading = 0;
    bool FCreating = false;
    IidaDataSourcePtr FDataSource;
    QMenu* FMenu = nullptr;
    QAction* FAddPage = nullptr;
    QAction* FRemovePage = nullptr;
    QAction* FRenamePage = nullptr;
    QPointer<QWidget> FStretchedForm;
    bool FAdditive = false;
    QPointer<TmwPage> FGesturePage;
    QPoint FGestureStart;
    TmwComponentType FGestureType = mwctNone;
};

class TcrMaskWizard : public TcrCustomMaskWizard
{
    Q_OBJECT
public:
    using TcrCustomMaskWizard::TcrCustomMaskWizard;
};

// The query text of a mask: it must begin with "SELECT" (any case) at its
// first character, else EMsg "Nepovolený příkaz v SQL dotazu!" naming the
// text before the first blank; "%KIND%", "%LEVEL%", "%SPECIF%" and
// "%NUMBER%" (any case) become the identifier's numbers.
void PrepareMaskQuery(const QString& aSQL, const TGrfIdt& aIdt, QString& aResult);

inline constexpr int cMaskQueryTimeout = 60000;
// Runs the query of a mask on Database: PrepareMaskQuery, then exactly one
// statement that the store reports as only reading; a refused one raises
// the same EMsg as PrepareMaskQuery, a failing one the EMsg "Chyba při
// vykonávání SQL dotazu" with the database, the expanded query and the
// database's error. Expanded, when given, receives the expanded text.
IidaQueryPtr RunMaskQuery(const IidaDatabasePtr& Database, const QString& Password, const QString& aSQL,
                          const TGrfIdt& aIdt, int Timeout = cMaskQueryTimeout, QString* Expanded = nullptr);

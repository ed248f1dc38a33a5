#pragma once
// The branches of a report template (title, page header, detail, page
// footer, summary): each owns its components in the order they were added,
// which is the order of drawing, saving and copying. On the design surface a
// branch is where the user draws, selects, moves and resizes components; it
// paints a millimetre grid and marks where the printer cannot print. For
// output it draws its components, each clipped to its bounds, and nothing
// of its own. Main thread only.
#include "kernel/print/ReportComponents.h"

#include <QList>
#include <QWidget>
#include <functional>

class TcrCustomReport;
class TrCustomBranch;

enum TrBranchAction { rbaNone, rbaComponentTask, rbaBranchSplit };

using TBranchBeforeComponentCreateEvent = std::function<void(TrCustomBranch* Branch, TrComponentType& Type)>;
using TBranchComponentNotifyEvent = std::function<void(TrCustomBranch* Branch, TrCustomComponent* Component)>;
using TBranchComponentSelectChangeEvent =
    std::function<void(TrCustomBranch* Branch, TrCustomComponent* Component, TSelectMode Mode)>;
using TBranchComponentGetDataEvent =
    std::function<void(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data)>;

class TrCustomBranch : public QWidget, public IDesignSurface
{
public:
    void SetChildOrder(QWidget* Child, int Position) override { SetWidgetChildOrder(Child, Position); }
    // The report owns the branch; it becomes the parent only on the design
    // surface.
    explicit TrCustomBranch(TcrCustomReport* Report);
    ~TrCustomBranch() override;

    TcrCustomReport* Report() const { return FReport; }
    virtual TrBranchType GetBranchType() const = 0;
    TrBranchType BranchType() const { return GetBranchType(); }
    // The caption painted on the design surface.
    virtual QString DesignCaption() const = 0;

    const QList<TrCustomComponent*>& Components() const { return FComponents; }
    const TrCustomData& MmData() const { return FMmData; }
    // Sets the size in millimetres and the pixel size from it.
    void SetSizeMm(TMilimeters Width, TMilimeters Height);

    TrMargins rMargins() const { return FMargins; }
    void SetrMargins(const TrMargins& Value);
    bool Resizeable() const { return FResizeable; }
    void SetResizeable(bool Value);
    // Along the bottom edge, 4 pixels high, the branch's width.
    QRect SplitterRect() const;

    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value);
    TrDpi Dpi() const { return FDpi; }
    void SetDpi(const TrDpi& Value);
    uint32_t ConflictColor() const { return FConflictColor; }
    void SetConflictColor(uint32_t Value);
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool Value);
    bool ResolveConflict() const { return FResolveConflict; }
    void SetResolveConflict(bool Value);
    bool GridUse() const { return FGridUse; }
    void SetGridUse(bool Value);
    uint16_t GridSize() const { return FGridSize; }
    void SetGridSize(uint16_t Value);

    TrBranchAction Action() const { return FAction; }
    // The rubber band being drawn (empty when none).
    QRect BandRect() const { return FBand; }

    // A new component of the type on this branch with its settings and
    // events; null for rctNone or an unknown type.
    TrCustomComponent* ComponentAdd(int Type);
    // Frees the components that pass the filter, the last first. When
    // Active was one of this branch's components it becomes the first one
    // still selected, or null.
    void ComponentsRemove(TrCustomComponent*& Active, TComponentFilter Filter);
    bool ComponentExists(const QString& Name) const;
    void ComponentsSelectAll();
    // Deselects every component, or every one but Active.
    void ComponentsDeselect(TrCustomComponent* Active, bool WithoutActive);
    void ComponentsCopyToClipboard(const IXmlNodePtr& Element);
    void ComponentsPasteFromClipboard(const IXmlNodePtr& Element, int Version);

    virtual void LoadFromXML(const IXmlNodePtr& Element, int Version);
    virtual void SaveToXML(const IXmlNodePtr& Element);
    // Draws the components on Painter (the branch's top-left at the origin).
    void PrintTo(QPainter* Painter, TrPrintMode Mode);
    void UpdateAnchors(double dy, double dx);

    TBranchBeforeComponentCreateEvent OnBranchBeforeComponentCreate;
    TBranchComponentNotifyEvent OnBranchAfterComponentCreate;
    TBranchComponentNotifyEvent OnBranchComponentMove;
    TBranchComponentNotifyEvent OnBranchComponentResize;
    TBranchComponentNotifyEvent OnBranchComponentDraw;
    TBranchComponentSelectChangeEvent OnBranchComponentSelectChange;
    TBranchComponentGetDataEvent OnComponentGetData;
    // The design surface's active component, which a band without Shift
    // leaves selected when it meets it; none when unassigned.
    std::function<TrCustomComponent*()> GetActiveComponent;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void PointerDown(QPoint Point);
    void PointerMove(QPoint Point);
    void PointerUp(QPoint Point, Qt::KeyboardModifiers Shift);
    bool Snatch(TrCustomComponent* Component, TSnatchAction Kind, QPoint Point, Qt::KeyboardModifiers Shift);
    void Forget(TrCustomComponent* Component);

    TcrCustomReport* FReport;
    QList<TrCustomComponent*> FComponents;
    TrCustomData FMmData;
    TrMargins FMargins;
    bool FResizeable = false;
    uint32_t FBackgroundColor = 0xFFFFFFFF;
    TrDpi FDpi;
    uint32_t FConflictColor = 0xFF000000;
    bool FMonochrome = false;
    bool FResolveConflict = false;
    bool FGridUse = false;
    uint16_t FGridSize = 10;
    TrBranchAction FAction = rbaNone;
    QPoint FPress;
    TrComponentType FTaskType = rctNone;
    QRect FTask;
    QRect FBand;
};

class TrPageHeaderBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtPageHeader; }
    QString DesignCaption() const override { return QStringLiteral("Hlavička stránky"); }
};

class TrDetailBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtDetail; }
    QString DesignCaption() const override { return QStringLiteral("Detail"); }
};

class TrPageFooterBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtPageFooter; }
    QString DesignCaption() const override { return QStringLiteral("Pata stránky"); }
};

class TrTitleBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtTitle; }
    QString DesignCaption() const override { return QStringLiteral("Titulek"); }
};

class TrSummaryBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtSummary; }
    QString DesignCaption() const override { return QStringLiteral("Sumář"); }
};

// Opens every group of detail records: the records in a row whose value of
// Condition (a field of the main data source) is the same. It may start the
// group on a new page and print itself again at the top of each further
// page of its group.
class TrGroupHeaderBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtGroupHeader; }
    QString DesignCaption() const override { return QStringLiteral("Hlavička skupiny"); }
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;

    QString Condition;
    bool StartNewPage = false;
    bool ReprintOnNewPage = false;
};

// Closes every group; its expressions sum over the group's records.
class TrGroupFooterBranch : public TrCustomBranch
{
public:
    using TrCustomBranch::TrCustomBranch;
    TrBranchType GetBranchType() const override { return rbtGroupFooter; }
    QString DesignCaption() const override { return QStringLiteral("Pata skupiny"); }
};

// The branch of the type, owned by the report; null for rbtNone or an
// unknown number.
TrCustomBranch* CreateReportBranch(TcrCustomReport* Report, int Type);
// The name of a branch type in templates ("None", "Hlavička stránky", ...).
QString BranchTypeName(int Type);

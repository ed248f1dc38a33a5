#pragma once
// TcrWizardReport: a report template as the user edits it in the print
// wizard. The sheet has the template's own paper at the screen's resolution;
// the branches are laid out on it inside the template's margins and are where
// components are drawn, selected, moved and resized. The report keeps the
// active component (the one whose properties the property tree shows), the
// changed flag of the wizard's save question, the grid and the names of the
// drawing areas the caller can paint. It aligns, removes, copies and pastes
// the selection over all branches, and builds the blank template and the
// one-canvas template the wizard starts from. Main thread only.
#include "kernel/print/CustomReport.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <functional>

class TcrWizardReport;

using TGetComponentNamesEvent = std::function<void(QStringList& Names)>;
using TReportBeforeComponentCreateEvent =
    std::function<void(TcrWizardReport* Report, TrCustomBranch* Branch, TrComponentType& Type)>;
using TReportComponentNotifyEvent =
    std::function<void(TcrWizardReport* Report, TrCustomBranch* Branch, TrCustomComponent* Component)>;

class TcrWizardReport : public TcrCustomReport
{
public:
    explicit TcrWizardReport(QWidget* Parent = nullptr);
    ~TcrWizardReport() override;

    // The clipboard's MIME type of copied components.
    static QString ClipboardFormat();
    // Whether the clipboard holds copied components.
    static bool ClipboardHasComponents();
    // The largest clipboard payload that a paste reads.
    static constexpr qsizetype MaxClipboardSize = 16 * 1024 * 1024;

    TrCustomComponent* ActiveComponent() const { return FActiveComponent; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }
    // identifier=caption of the drawing areas, filled by OnGetComponentNames.
    const QStringList& CanvasNames() const { return FCanvasNames; }
    QStringList& CanvasNames() { return FCanvasNames; }
    bool GridUse() const { return FGridUse; }
    void SetGridUse(bool Value);
    uint16_t GridSize() const { return FGridSize; }
    void SetGridSize(uint16_t Value);

    // The intersection of the selected components' kinds; empty with none.
    TPropertyKinds PropertyKinds() const;
    int ReportComponentCount() const;
    int SelectedComponentCount() const;
    // Components counted branch by branch from 0; null out of range.
    TrCustomComponent* GetReportComponent(int Index) const;
    // Every selected component, branch by branch.
    QList<TrCustomComponent*> SelectedComponents() const;
    // The active component's value; invalid without one.
    QVariant GetProperties(TPropertyKind Kind) const;
    // Sets the value on every selected component of every branch.
    void SetProperties(TPropertyKind Kind, const QVariant& Value);

    void ComponentsRemove(TComponentFilter Filter);
    void ComponentsSelectAll();
    void ComponentsDeselect(bool WithoutActive);
    void ComponentsAlignment(TComponentAlignment Command);
    void ComponentsCopyToClipboard();
    // Raises Exception "Invalid XML structure." for data of another root.
    void ComponentsPasteFromClipboard();
    // Moves every selected component by (dx, dy) pixels or changes its size
    // by (dw, dh); reported as a change.
    void ComponentsMoveBy(int dx, int dy, int dw, int dh);

    void LoadBlankTemplate();
    // The template of one drawing area filling the detail branch inside the
    // margins. The template type and the fields do not change it.
    void CreateTemplate(TrTemplateType TemplateType, const QStringList& Fields, IXmlDocumentPtr& Document);

    int GetPaperWidth() const override;
    int GetPaperHeight() const override;
    void SetTemplateProperties(const TrTemplateProperties& Value) override;
    void ClearTemplate() override;
    void DoComponentGetData(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data) override;
    TrCustomBranch* BranchAdd(int Type) override;
    void LoadFromXML(const IXmlDocumentPtr& Document) override;
    void SaveToXML(IXmlDocumentPtr& Document) override;
    void UpdatePrinter() override;
    // Places the branches inside the margins, one under the other; a
    // full-page template's branch fills the printable sheet.
    void LayoutBranches();
    // The record buffer of the data source's last record, the page counters
    // and the canvas names, as when the sheet is shown.
    void PrepareSheet();

    TGetComponentNamesEvent OnGetComponentNames;
    TReportBeforeComponentCreateEvent OnBeforeComponentCreate;
    TReportComponentNotifyEvent OnAfterComponentCreate;
    TReportComponentNotifyEvent OnComponentChange;
    // Kept for callers; moves and resizes are reported through OnComponentChange.
    TReportComponentNotifyEvent OnComponentMove;
    TReportComponentNotifyEvent OnComponentResize;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // Watches the branches for new components and the components for a
    // plain press on one that is already selected.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SelectChanged(TrCustomBranch* Branch, TrCustomComponent* Component, TSelectMode Mode);
    void Notify(TrCustomBranch* Branch, TrCustomComponent* Component);
    void FreeRecord();
    void MarkActive();

    // Guarded: a component freed by other means than the report's own
    // removal leaves no dangling active component.
    QPointer<TrCustomComponent> FActiveComponent;
    bool FChanged = false;
    bool FLayingOut = false;
    QStringList FCanvasNames;
    bool FGridUse = true;
    uint16_t FGridSize = 10;
    QByteArray FRecord;
};

// The browser form's filters: templates of the filter mode, the quick text
// filter of the sort column and the filter wizard.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "kernel/base/Xml.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScopeGuard>

namespace {

// The shared images of the filter menu: switching off, the wizard.
constexpr int cFilterOffImage = 39;
constexpr int cFilterEditImage = 133;
// The width of the quick filter's text box.
constexpr int cQuickFilterWidth = 100;

// A name in a menu text: an ampersand shows as it is.
QString shown(const QString& Name) { return QString(Name).replace(u'&', QStringLiteral("&&")); }

QString fieldLabel(const TidaField& Field) { return Field.Caption.isEmpty() ? Field.Name : Field.Caption; }

} // namespace

void TBrowserDlg::ApplyFilterTemplate(const TTemplateCfg& Template)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FFilter = Template;
    ReadTemplateText(FFilter.Data, FFilterIda, FFilterDescription);
    FFilterResult = putFilter(FFilterIda);
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateFilterStatus();
    UpdateControls();
}

QList<int> TBrowserDlg::quickFilterColumns() const
{
    QList<int> columns;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return columns;
    const QString active = source->GetActiveIndex();
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size() && i < source->GetFieldCount(); ++i) {
        if (wizards[i].LinkIndex.isEmpty() || wizards[i].LinkIndex.compare(active, Qt::CaseInsensitive) != 0)
            continue;
        const TidaField field = source->GetFields(i);
        if (field.Mode == fmData && (field.DataType == idaUniString || field.DataType == idaAnsiString))
            columns << i;
    }
    return columns;
}

void TBrowserDlg::FilterMnuPopup()
{
    FilterMnu->clear();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    for (const int i : quickFilterColumns()) {
        const QString label = fieldLabel(source->GetFields(i));
        QAction* item = FilterMnu->addAction(QStringLiteral("Filtrovat ") + shown(label));
        item->setToolTip(QStringLiteral("Filtrovat obsah položky ") + label);
        item->setShortcut(QKeySequence(Qt::Key_F2));
        // The form's own F2 runs the filter; the item only shows the key.
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, this, [this] { FilterTextClick(); });
        FilterMnu->addSeparator();
    }
    // FilterApplyClick
    addTemplateItems(FilterMnu, tmFilter, [this](const TTemplateCfg& Chosen) { ApplyFilterTemplate(Chosen); });
    if (!FFilterIda.isEmpty()) {
        QAction* off = FilterMnu->addAction(QStringLiteral("Vypnout filtr ") + shown(FFilter.Name));
        off->setObjectName(QStringLiteral("FilterClearMnu"));
        SetActionImage(off, cFilterOffImage);
        connect(off, &QAction::triggered, this, [this] { FilterClearClick(); });
    }
    QString edit;
    if (!FFilter.Name.isEmpty())
        edit = QStringLiteral("Vytvořit filtr podle ") + shown(FFilter.Name) + QStringLiteral(" ...");
    else if (!FFilterIda.isEmpty())
        edit = QStringLiteral("Upravit filtr ...");
    else
        edit = QStringLiteral("Vytvořit nový filtr ...");
    QAction* wizard = FilterMnu->addAction(edit);
    wizard->setObjectName(QStringLiteral("FilterEditMnu"));
    SetActionImage(wizard, cFilterEditImage);
    connect(wizard, &QAction::triggered, this, [this] { FilterEditClick(); });
}

void TBrowserDlg::FilterTextClick()
{
    const QList<int> columns = quickFilterColumns();
    if (columns.isEmpty())
        return;
    const TidaField field = IdaBrowser->DataSource()->GetFields(columns.last());
    const QString label = fieldLabel(field);
    QString text;
    if (!TInputEditDlg::Execute(QStringLiteral("Položka ") + label, QStringLiteral("Obsahuje text"),
                                cQuickFilterWidth, text, 0, 0))
        return;
    TTemplateCfg quick;
    // The typed text is a value of the condition, never a part of it: its
    // apostrophes are doubled, while "%" and "_" keep their pattern meaning.
    if (!text.isEmpty())
        quick.Data = WriteTemplateText(field.Name + QStringLiteral(" like '%") + SqlEscapeStr(text) +
                                        QStringLiteral("%' ignore case"),
                                    label + QStringLiteral(" obsahuje ") + text);
    ApplyFilterTemplate(quick);
}

void TBrowserDlg::FilterEditClick()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    if (TFilterWizardDlg::Execute(FBrowserName, source->GetFieldList(), IdaBrowser->Wizards(), FFilter)) {
        // The wizard's window goes before the grid rereads.
        QCoreApplication::processEvents();
        ApplyFilterTemplate(FFilter);
    }
    if (templateDropped(tmFilter, FFilter)) {
        TTemplateCfg unnamed;
        unnamed.Make(tacPrivate, QString(), FFilter.Data);
        ApplyFilterTemplate(unnamed);
    }
}

void TBrowserDlg::FilterClearClick() { ApplyFilterTemplate(TTemplateCfg()); }

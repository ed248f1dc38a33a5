#include "kernel/attributes/NumberNameTree.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace NumberNameTree {

void SetupList(TcrTreeView& Tree)
{
    TStringTreeOptions& options = Tree.TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toRightClickSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTAutoOptions autoOptions = options.AutoOptions();
    autoOptions.Include(toAutoSort);
    options.SetAutoOptions(autoOptions);

    TVTHeader& header = Tree.Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);
}

void Setup(TcrTreeView& Tree, const QString& NameCaption, int NumberWidth, int NameWidth,
           const std::function<void()>& Resort)
{
    SetupList(Tree);
    TVTHeader& header = Tree.Header();
    TVirtualTreeColumn* number = header.Columns().Add();
    number->SetText(QStringLiteral("Číslo"));
    number->SetWidth(NumberWidth);
    number->SetAlignment(taRightJustify);
    TVirtualTreeColumn* name = header.Columns().Add();
    name->SetText(NameCaption);
    name->SetWidth(NameWidth);
    header.SetSortColumn(0);
    header.SetSortDirection(sdAscending);
    TcrTreeView* tree = &Tree;
    Tree.OnHeaderClick = [tree, Resort](TCustomVirtualStringTree*, int Column) {
        if (Column < 0 || Column == tree->Header().SortColumn())
            return;
        tree->Header().SetSortColumn(Column);
        tree->SetFocusedColumn(Column);
        if (Resort)
            Resort();
    };
}

QPushButton* Button(QWidget* Owner, const char* Name, const QString& Hint, int Image)
{
    auto* b = new QPushButton(Owner);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setStatusTip(Hint);
    if (const TBtnImageList* images = SharedButtonImages())
        b->setIcon(images->GetIcon(Image));
    b->setAutoDefault(false);
    return b;
}

QAction* Item(QMenu* Menu, TcrTreeView& Tree, const char* Name, const QString& Caption, const QKeySequence& Key,
              const QString& Hint, const std::function<void()>& Run)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setShortcut(Key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    QObject::connect(a, &QAction::triggered, Menu, Run);
    Tree.addAction(a);
    return a;
}

TFrame Arrange(QDialog& Owner, TcrTreeView& Tree, const QList<QPushButton*>& Side)
{
    TFrame f;
    f.Ok = new QPushButton(QStringLiteral("OK"), &Owner);
    f.Ok->setObjectName(QStringLiteral("OkBtn"));
    f.Ok->setDefault(true);
    f.Cancel = new QPushButton(QStringLiteral("Návrat"), &Owner);
    f.Cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(f.Cancel, &QPushButton::clicked, &Owner, &QDialog::reject);
    f.Popup = new QMenu(&Owner);
    f.Popup->setObjectName(QStringLiteral("PopupMnu"));
    Tree.setContextMenuPolicy(Qt::CustomContextMenu);
    TcrTreeView* tree = &Tree;
    QMenu* popup = f.Popup;
    QObject::connect(&Tree, &QWidget::customContextMenuRequested, popup,
                     [tree, popup](const QPoint& Pos) { popup->popup(tree->viewport()->mapToGlobal(Pos)); });
    f.Status = new TcrStatusBar(&Owner);
    f.Status->setObjectName(QStringLiteral("stbObjLevels"));
    f.Status->Panels().Add()->SetAutoWidth(true);

    auto* tools = new QVBoxLayout;
    for (QPushButton* b : Side)
        tools->addWidget(b);
    tools->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(&Tree, 1);
    body->addLayout(tools);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(f.Ok);
    buttons->addWidget(f.Cancel);
    auto* main = new QVBoxLayout(&Owner);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(body, 1);
    main->addLayout(buttons);
    main->addWidget(f.Status);
    return f;
}

} // namespace NumberNameTree

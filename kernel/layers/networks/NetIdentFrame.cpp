/*
 * Builds the common parts of an identification frame and sets its buttons by the user's rights.
 * The constructor makes the page control; a derived frame then adds pages, calls MakeToolBar
 * before AddButton or AddCopyPlace, and ends with FinishLayout, which puts both parts into the
 * layout. The document buttons work on the object in FIdt, so it has to be set before their state
 * is worked out.
 */
#include "kernel/layers/networks/NetIdentFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaIntf.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include <cmath>

TNetIdentFrame::TNetIdentFrame(QWidget* Owner, TLayerType Layer, const QString& RightGroup,
                               const QString& DocumentTable, TEditOutsideFirst EditOutsideFirst)
    : TIdentFrame(Owner), FLayer(Layer), FEditOutsideFirst(EditOutsideFirst), FRightGroup(RightGroup),
      FDocumentTable(DocumentTable)
{
    // The cast relies on the base having given the frame a vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The base leaves a stretch under its head: the pages take that room.
    delete layout->takeAt(layout->count() - 1);
    PageControl = new TcrPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
}

QGridLayout* TNetIdentFrame::AddFieldPage(TcrPage*& Page, const char* Name,
                                          std::initializer_list<std::pair<TcrEdit**, const char*>> Fields)
{
    Page = IdentFramePage(PageControl, Name);
    QWidget* page = Page->widget();
    auto* grid = new QGridLayout(page);
    // Each edit is handed back through its pointer but not yet placed in the grid; AddRows can do
    // that.
    for (const auto& [edit, name] : Fields)
        *edit = IdentFrameField(page, name);
    return grid;
}

void TNetIdentFrame::MakeToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
}

QAction* TNetIdentFrame::AddButton(const char* Name, const QString& Hint, const std::function<void()>& Click)
{
    auto* action = new QAction(Actions);
    action->setObjectName(QString::fromLatin1(Name));
    action->setToolTip(Hint);
    action->setStatusTip(Hint);
    // The lambda holds its own copy of Click, so the caller's function object need not outlive
    // this call.
    connect(action, &QAction::triggered, this, [Click] { Click(); });
    ToolBar->addAction(action);
    return action;
}

void TNetIdentFrame::AddCopyPlace()
{
    // Remembered because BindCopy passes it on as the copy action's place.
    FSeparator = ToolBar->addSeparator();
}

void TNetIdentFrame::FinishLayout()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The stretch of 1 gives spare height to the pages, while the tool bar keeps its own.
    layout->addWidget(PageControl, 1);
    layout->addWidget(ToolBar);
}

bool TNetIdentFrame::HasRight(const QString& Name) const
{
    // Without a map, an administration manager or a rights manager the answer is no, so the
    // buttons depending on it stay hidden or disabled.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(QStringList{QStringLiteral("Tools"), FRightGroup, Name});
}

void TNetIdentFrame::ShowEditButton(QAction* Button, const QString& Right)
{
    const bool right = HasRight(Right);
    // With the right held outside the first mode, eoHidden makes the button vanish, while eoGreyed
    // leaves it visible but disabled. Without the right it is hidden either way.
    if (FEditOutsideFirst == eoHidden) {
        Button->setVisible(right && IdentModeIsFirst());
        return;
    }
    Button->setVisible(right);
    Button->setEnabled(right && IdentModeIsFirst());
}

void TNetIdentFrame::ShowRecordButtons(const QString& ShowRight, const QString& EditRight)
{
    ShowBtn->setVisible(HasRight(ShowRight));
    ShowEditButton(EditBtn, EditRight);
}

bool TNetIdentFrame::HasDocuments(const TGrfIdt& Idt) const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    TIdaError error;
    // The table is opened anew at each call, through the proxy of this frame's layer; a table that
    // does not open counts as having no documents.
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(DocumentSession, asc->GetDbProxy(FLayer), FDocumentTable, QString(), false, error);
    return docs && docs->AnyDoc(Idt);
}

void TNetIdentFrame::ShowDocumentsButton()
{
    const bool showDocs = HasRight(QStringLiteral("DocumentsShow"));
    DocumentsShowBtn->setVisible(showDocs);
    // The right is tested first, so the table is not opened for a user who may not see documents.
    DocumentsShowBtn->setEnabled(showDocs && HasDocuments(FIdt));
}

void TNetIdentFrame::BindCopy()
{
    BindIdentCopy(ToolBar, FSeparator, CopyBtn);
}

void TNetIdentFrame::DocumentsShowBtnClick()
{
    EditDocuments(FIdt, false);
}

void TNetIdentFrame::DocumentsEditBtnClick()
{
    EditDocuments(FIdt, true);
    // Editing may have added the first document or removed the last, so the table is asked again.
    // The button's visibility stands for the right that ShowDocumentsButton tested.
    DocumentsShowBtn->setEnabled(DocumentsShowBtn->isVisible() && HasDocuments(FIdt));
}

void TNetIdentFrame::AddRows(QGridLayout* Grid, QWidget* Parent, int& Row,
                             std::initializer_list<std::pair<const char*, TcrEdit*>> Items, const QString& Unit)
{
    // Row is the caller's counter: starting at 2, three items fill rows 2 to 4 and leave 5, where
    // a further call can go on.
    for (const auto& [caption, edit] : Items) {
        Grid->addWidget(new QLabel(QString::fromUtf8(caption), Parent), Row, 0);
        Grid->addWidget(edit, Row, 1);
        if (!Unit.isEmpty())
            Grid->addWidget(new QLabel(Unit, Parent), Row, 2);
        ++Row;
    }
}

QString TNetIdentFrame::Metres(double Value)
{
    // Halves round away from zero: 12.4 gives "12", 12.5 gives "13".
    return QString::number(std::llround(Value));
}

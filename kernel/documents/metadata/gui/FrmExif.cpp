/*
 * Shows the EXIF tags of one picture as a sorted two-column list in a modal dialog. Execute hands
 * the form a pointer to the caller's metadata, and BeforeExecute copies its tags into tree nodes.
 * The tree holds no text of its own: its callbacks fetch caption and value from the node data
 * through RowOf, and Rows reads the same data back in tree order.
 */
#include "kernel/documents/metadata/gui/FrmExif.h"

#include "kernel/base/AnsiText.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/documents/metadata/ImageMetadata.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TExifRow
{
    QString Caption;
    QString Value;
};

// The row belongs to its node, so the pointer must not be kept past a Clear of the tree. A null
// node gives null, which the callers test.
const TExifRow* RowOf(TCustomVirtualStringTree& Tree, PVirtualNode Node)
{
    return Node ? Tree.GetNodeData<TExifRow>(Node) : nullptr;
}

} // namespace

TfrmExif::TfrmExif() : TxForm(nullptr)
{
    setObjectName(QStringLiteral("frmExif"));
    setWindowTitle(QStringLiteral("Podrobnosti"));
    resize(340, 420);
    auto* layout = new QVBoxLayout(this);

    trvExif = new TcrTreeView(this);
    trvExif->SetName(QStringLiteral("trvExif"));
    TStringTreeOptions& options = trvExif->TreeOptions();
    // The option sets are changed in a local copy, so each has to be set back or the change is
    // lost.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    options.SetMiscOptions(misc);
    TVTHeader& header = trvExif->Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoColumnResize);
    headerOptions.Include(hoDrag);
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);
    for (const QString& caption : {QStringLiteral("Vlastnost"), QStringLiteral("Hodnota")}) {
        header.Columns().Add();
        // The column just added is the last one, hence Count() - 1.
        TcrTreeViewColumn* column = trvExif->Column(header.Columns().Count() - 1);
        column->SetText(caption);
        column->SetWidth(150);
    }
    trvExif->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                            QString& CellText) {
        if (const TExifRow* row = RowOf(*Sender, Node))
            CellText = Column == 0 ? row->Caption : row->Value;
    };
    trvExif->OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode Node1, PVirtualNode Node2, int,
                                 int& Result) {
        const TExifRow* a = RowOf(*Sender, Node1);
        const TExifRow* b = RowOf(*Sender, Node2);
        // The column argument is ignored: rows are compared by caption alone, and a pair with a
        // missing row counts as equal.
        Result = a && b ? AnsiCompareText(a->Caption, b->Caption) : 0;
    };
    layout->addWidget(trvExif, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    connect(sbtClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(sbtClose);
    layout->addLayout(buttons);

    // The header layout goes into the same section as the form's placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvExif->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvExif->SaveHeaderLayout(&Ini, Section);
    };
}

TfrmExif::~TfrmExif() = default;

void TfrmExif::Execute(tImgMetaData& ImgMetaData)
{
    ExecuteWith<TfrmExif>([&](TfrmExif& Form) { Form.FImgMetaData = &ImgMetaData; }, [](TfrmExif&) {});
}

void TfrmExif::BeforeExecute()
{
    // Emptied first, so that a second run does not add its rows to the old ones and a form without
    // metadata shows none.
    trvExif->Clear();
    if (!FImgMetaData || !FImgMetaData->ExifObj)
        return;
    const TImageInfo& info = *FImgMetaData->ExifObj;
    for (int i = 0; i < info.TagCount(); ++i) {
        const TTagEntry entry = info.GetTagElement(i);
        // Each row hangs directly under the root, which makes the tree a flat list.
        trvExif->AddChild(trvExif->RootNode())->Data = TExifRow{entry.Desc, entry.Data};
    }
    // Sorted once after the last row is in; the order comes from OnCompareNodes.
    trvExif->SortTree(0, sdAscending);
}

QList<QPair<QString, QString>> TfrmExif::Rows() const
{
    QList<QPair<QString, QString>> rows;
    for (PVirtualNode n = trvExif->GetFirstNoInit(); n; n = trvExif->GetNextNoInit(n))
        if (const TExifRow* row = RowOf(*trvExif, n))
            rows << qMakePair(row->Caption, row->Value);
    return rows;
}

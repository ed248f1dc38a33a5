/*
 * Reads a row's count of documents from the browser's data source and marks the rows that have
 * some. ShowDocumentsPictures loads the picture and installs a hook that passes the cells on to
 * DocumentsPicture; RowDocuments reads the count on its own.
 */
#include "kernel/browsers/gui/DocumentsColumn.h"

#include "kernel/controls/Resources.h"

#include <QIcon>

int RowDocuments(TidaBrowser& Browser, const void* Record)
{
    const IidaDataSourcePtr source = Browser.DataSource();
    const TWizardFields& wizards = Browser.Wizards();
    if (!source || !Record)
        return 0;
    // The search runs from the end, so with several documents columns the last one counts.
    for (qsizetype i = wizards.size() - 1; i >= 0; --i)
        if (wizards[i].DataType == wtDocuments)
            return source->GetValue(Record, wizards[i].Name).toInt();
    return 0;
}

void DocumentsPicture(TidaBrowser& Browser, PVirtualNode Node, int Column, int& ImageIndex)
{
    const TWizardFields& wizards = Browser.Wizards();
    if (Column < 0 || Column >= wizards.size() || wizards[Column].DataType != wtDocuments)
        return;
    void* record = nullptr;
    const IidaDataSourcePtr source = Browser.DataSource();
    ImageIndex = source && Browser.GetRecordPointer(Node, record) &&
                         source->GetValue(record, wizards[Column].Name).toInt() > 0
                     ? DocumentsColumnImage
                     : 0;
}

void ShowDocumentsPictures(TidaBrowser& Browser)
{
    QList<QIcon> images;
    // Empty icons fill the positions below the picture, so it keeps its index, and index 0, given
    // to rows without documents, draws nothing.
    for (int i = 0; i <= DocumentsColumnImage; ++i)
        images << QIcon();
    if (const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
        list && list->Loaded() && DocumentsColumnImage < list->ImageCount())
        images[DocumentsColumnImage] = list->GetIcon(DocumentsColumnImage);
    Browser.SetImages(images);
    TidaBrowser* browser = &Browser;
    Browser.OnGetImageIndex = [browser](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column,
                                        bool&, int& ImageIndex) {
        // Other image kinds leave ImageIndex untouched.
        if (Kind == ikNormal || Kind == ikSelected)
            DocumentsPicture(*browser, Node, Column, ImageIndex);
    };
}

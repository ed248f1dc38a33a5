#pragma once
// The details of a picture's metadata ("Podrobnosti"): every entry of the
// EXIF tag list (standard and GPS tags, the computed focal length, the
// maker-note tags) as caption and value, sorted by caption without regard
// to case in the Czech collation. The column layout is kept with the
// dialog's placement. Main thread only.
#include "kernel/forms/BaseForm.h"

class QPushButton;
class TcrTreeView;
class tImgMetaData;

class TfrmExif : public TxForm
{
    Q_OBJECT

public:
    TfrmExif();
    ~TfrmExif() override;

    // Shows the metadata modally; the caller keeps and frees it.
    static void Execute(tImgMetaData& ImgMetaData);

    void BeforeExecute() override;

    // The caption and value of each row in the tree's order.
    QList<QPair<QString, QString>> Rows() const;

    TcrTreeView* trvExif = nullptr;
    QPushButton* sbtClose = nullptr;

private:
    tImgMetaData* FImgMetaData = nullptr;
};

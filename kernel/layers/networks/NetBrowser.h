#pragma once
// What the browsers of the road and the street network's tables share: the
// documents' mark in the grid's "Documents" column, its image put at its
// place among the shared images; the double click that chooses while
// choosing and otherwise opens the record, to edit where the user may, else
// to look at; and the identifier of a record's object in its fields "Kind",
// "Level", "Specif" and "Number", both ways. Header only, so that the networks' forms
// need not link the browsers. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QString>

namespace netbrowser {

// Marks with Image the cells of column Column (none while it is -1) whose
// record has documents; Column is read at each cell, so it may change.
inline void ShowDocumentMarks(TidaBrowser& Browser, const int& Column, int Image)
{
    Browser.OnGetImageIndex = [&Browser, &Column, Image](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind,
                                                          int Cell, bool&, int& ImageIndex) {
        if (Column < 0 || Cell != Column)
            return;
        void* rec = nullptr;
        const IidaDataSourcePtr source = Browser.DataSource();
        ImageIndex = source && Browser.GetRecordPointer(Node, rec) && rec &&
                             source->GetValue(rec, QStringLiteral("Documents")).toInt() > 0
                         ? Image
                         : 0;
    };
    QList<QIcon> images(Image + 1);
    if (const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
        list && list->Loaded() && Image < list->ImageCount())
        images[Image] = list->GetIcon(Image);
    Browser.SetImages(images);
}

// The double click of a browser TDlg with its Show and Edit buttons; Ok
// confirms the choice.
template <class TDlg, class TOk>
void DoubleClick(TDlg& Dlg, TOk Ok)
{
    if (Dlg.SelectMode()) {
        Ok();
        return;
    }
    if (Dlg.EditBtn->isVisible() && Dlg.EditBtn->isEnabled())
        Dlg.EditBtnClick();
    else
        Dlg.ShowBtnClick();
}

// The fields "Kind", "Level", "Specif" and "Number" of Rec set to Idt, as
// a record that places the grid at an object.
inline void PlaceIdt(IidaDataSource& Source, void* Rec, const TGrfIdt& Idt)
{
    Source.SetValue(Rec, QStringLiteral("Kind"), int(Idt.Kind));
    Source.SetValue(Rec, QStringLiteral("Level"), int(Idt.Level));
    Source.SetValue(Rec, QStringLiteral("Specif"), Idt.Specif);
    Source.SetValue(Rec, QStringLiteral("Number"), Idt.Number);
}

inline TGrfIdt StoredIdt(IidaDataSource& Source, const void* Rec)
{
    return TGrfIdt::Make(uint8_t(Source.GetTrueValue(Rec, QStringLiteral("Kind")).toUInt()),
                         uint16_t(Source.GetTrueValue(Rec, QStringLiteral("Level")).toUInt()),
                         Source.GetTrueValue(Rec, QStringLiteral("Specif")).toInt(),
                         Source.GetTrueValue(Rec, QStringLiteral("Number")).toInt());
}

} // namespace netbrowser

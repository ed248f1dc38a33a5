// The code books and company registers that the application uses, the
// fixed items it keeps in its code books, and the kernel's editor of one
// code-book item.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

namespace {

// The position of the first record whose Name equals Name in any case, -1
// when none.
template <class TRec>
int IndexOfName(const QList<TRec>& Recs, const QString& Name)
{
    for (int i = 0; i < Recs.size(); ++i)
        if (AnsiSameText(Recs.at(i).Name, Name))
            return i;
    return -1;
}

[[noreturn]] void RangeError(const char* Operation, int Index, qsizetype Count)
{
    throw ERangeError(QStringLiteral("%1: index %2 out of range (%3 registered)")
                          .arg(QLatin1String(Operation))
                          .arg(Index)
                          .arg(Count));
}

} // namespace

void TGrfAppInterface::RegisterCodeBooks(const QList<TGrfAppCodeBookRec>& CodeBooks)
{
    FCodeBooks.append(CodeBooks);
}

bool TGrfAppInterface::GetCodeBook(int Index, TGrfAppCodeBookRec& Rec)
{
    if (Index < 0 || Index >= FCodeBooks.size())
        RangeError("TGrfAppInterface.GetCodeBook", Index, FCodeBooks.size());
    Rec = FCodeBooks.at(Index);
    return true;
}

int TGrfAppInterface::GetCodeBookIndex(const QString& Name)
{
    return IndexOfName(FCodeBooks, Name);
}

void TGrfAppInterface::RegisterCompanies(const QList<TAppCompanyRec>& aCompanies)
{
    FCompanies.append(aCompanies);
}

TAppCompanyRec TGrfAppInterface::GetCompany(int aIndex)
{
    if (aIndex == -1)
        return TAppCompanyRec();
    if (aIndex < 0 || aIndex >= FCompanies.size())
        RangeError("TGrfAppInterface.GetCompany", aIndex, FCompanies.size());
    return FCompanies.at(aIndex);
}

int TGrfAppInterface::GetCompanyIndex(const QString& aName)
{
    return IndexOfName(FCompanies, aName);
}

bool TGrfAppInterface::CodeBookEdit(TCodeBookAction Action, TCodeBookRec& Rec, const QString& Caption)
{
    // Inserting and editing ask the same three values.
    (void)Action;
    TInputEditDlg dlg;
    dlg.AddInt64(QStringLiteral("Kód"), 80, Rec.Code, 0, 0, 0, QString(), 0);
    dlg.AddString(QStringLiteral("Název"), 250, Rec.Text, 64, ipRequired | ipFocused);
    dlg.AddCheck(QStringLiteral("Aktivní"), Rec.Active, 0);
    return dlg.Execute(Caption);
}

// ---------------------------------------------------------------- fixed items

namespace {

// Whether the code-book table holds the item exactly: same parent, same text
// (letter case counts), active, fixed, and the same bytes of data when the
// item has data.
bool HoldsExactly(ICodeBookMgr& Mgr, const TGrfAppCodeFixedItemRec& Item)
{
    TCodeBookRec stored;
    if (!Mgr.Read(Item.CodeBookName, Item.Code, stored))
        return false;
    if (stored.ParentCode != Item.ParentCode || stored.Text != Item.Text || !stored.Active || !stored.Fixed)
        return false;
    return !Item.Data || CompareIStreams(stored.Data, Item.Data) == 0;
}

} // namespace

void TGrfAppInterface::RegisterCodeFixItems(const QList<TGrfAppCodeFixedItemRec>& Items)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ICodeBookMgrPtr mgr = tools ? tools->GetCodeBook() : nullptr;
    if (!mgr)
        throw EMsg(QStringLiteral("Není otevřený databázový číselník"));
    if (!GrfAppTableWritable(mgr->GetDatabaseName(), mgr->GetTableName()))
        return;
    // Every code book is checked before anything is written, so that a run
    // never leaves some of the items written and others not.
    for (qsizetype i = Items.size() - 1; i >= 0; --i)
        if (GetCodeBookIndex(Items.at(i).CodeBookName) < 0) {
            MessageErrorFmt(QStringLiteral("RegisterCodeFixItems: %s není zaregistrovaný číselník!"),
                            {Items.at(i).CodeBookName});
            return;
        }
    QList<TGrfAppCodeFixedItemRec> missing;
    for (qsizetype i = Items.size() - 1; i >= 0; --i)
        if (!HoldsExactly(*mgr, Items.at(i)))
            missing.append(Items.at(i));
    if (missing.isEmpty())
        return;

    const ISysAdminMgrPtr admin = Map->GetSysAdmin();
    const uint32_t user = admin ? admin->ActiveUser() : 0;
    const TGrfAppArchiveChange change(QStringLiteral("Fixní položky číselníku"), mgr->GetDatabaseName());
    for (const TGrfAppCodeFixedItemRec& item : missing) {
        TCodeBookRec rec;
        rec.CodeBookName = item.CodeBookName;
        TGrfAppCodeBookRec book;
        GetCodeBook(GetCodeBookIndex(item.CodeBookName), book);
        rec.CodeBookCaption = book.Caption;
        // Fixed items go before the code book's root items.
        rec.Order = mgr->FreeOrder(item.CodeBookName, 0, false);
        rec.ParentCode = item.ParentCode;
        rec.Code = item.Code;
        rec.Text = item.Text;
        rec.Fixed = true;
        rec.Active = true;
        rec.Data = item.Data;
        const TDateTime now = Now();
        rec.History = {now, user, now, user};
        if (!mgr->Write(rec))
            MessageWarningFmt(QStringLiteral("Fixní položka číselníku %s / %s - %s nelze zapsat!"),
                              {item.CodeBookName, QString::number(item.Code), item.Text});
    }
}

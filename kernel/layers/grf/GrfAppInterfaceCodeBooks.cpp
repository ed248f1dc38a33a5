// The code books and company registers that the application uses, and the
// kernel's editor of one code-book item.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/forms/InputEditDlg.h"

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

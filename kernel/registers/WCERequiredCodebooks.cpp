/*
 * Brings two code books into the state the register expects, using one routine for both. Each book
 * is read, its leading items are compared with the fixed texts and replaced if they differ, and
 * then all its items are written back, even when nothing differed. The codes are the positions in
 * the fixed list, so the order of WCESourceFinanceNames defines the stored numbers.
 */
#include "kernel/registers/WCERequiredCodebooks.h"

#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/registers/WCERegisterFile.h"

#include <QStringList>

const std::array<QString, 3> WCESourceFinanceNames{QStringLiteral("Neurčeno"), QStringLiteral("Běžné prostředky"),
                                                   QStringLiteral("Kapitálové prostředky")};

namespace {

bool Require(ICodeBookMgr& Books, const QString& Name, const QString& Caption, const QStringList& Fixed)
{
    TCodeBookRecs items;
    const bool read = Books.Read(Name, items);
    // A failed read counts as out of order, so the fixed items are then built from scratch. Items
    // beyond the fixed ones are not compared and keep their code and text.
    bool inOrder = read && items.size() >= size_t(Fixed.size());
    for (qsizetype i = 0; inOrder && i < Fixed.size(); ++i)
        inOrder = items[size_t(i)].Code == i && items[size_t(i)].Text == Fixed[i];
    if (!inOrder) {
        if (items.size() < size_t(Fixed.size()))
            items.resize(size_t(Fixed.size()));
        for (qsizetype i = 0; i < Fixed.size(); ++i) {
            TCodeBookRec& r = items[size_t(i)];
            r.CodeBookName = Name;
            r.CodeBookCaption = Caption;
            r.Code = i;
            r.ParentCode = 0;
            r.Text = Fixed[i];
            r.Active = true;
        }
    }
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        TCodeBookRec& r = items[i];
        r.Order = int32_t(i);
        // The update stamp comes first because a missing creation stamp is copied from it.
        if (r.History.UpdateTime == 0)
            TWCERegisterFile::StampUpdate(r.History);
        if (r.History.CreationTime == 0) {
            r.History.CreationTime = r.History.UpdateTime;
            r.History.CreationUser = r.History.UpdateUser;
        }
        // Write stands before ok, so one failure does not keep the remaining items from being
        // written.
        ok = Books.Write(r) && ok;
    }
    return ok;
}

} // namespace

bool WCERequiredCodebooks(ICodeBookMgr& Books)
{
    // Both results are taken before they are combined, so the second book is handled even if the
    // first fails.
    const bool legislative = Require(Books, QStringLiteral("PKUTYPLEGISLATIV"),
                                     QStringLiteral("PKU\\Typ legislativního dokumentu"), {QStringLiteral("Neurčeno")});
    const bool finance =
        Require(Books, QStringLiteral("PKUZDROJFINANCOVANI"), QStringLiteral("PKU\\Zdroj financování PKU"),
                QStringList(WCESourceFinanceNames.begin(), WCESourceFinanceNames.end()));
    return legislative && finance;
}

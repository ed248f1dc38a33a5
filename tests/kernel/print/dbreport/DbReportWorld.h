#pragma once
// Shared by the database report tests: the names of numbered records, a
// branch of a report by its type, and the list template they print: the new
// report with a page header "Hlavička sestavy", the title naming the list
// and a detail of 10 mm printing a field (on A4 with 10 mm margins the first
// page holds 23 records, every further one 25), with a drawing area "Mapa"
// when asked.
#include "kernel/print/dbreport/DbReport.h"

#include <QStringList>

namespace dbreportworld {

inline QStringList Names(int Count)
{
    QStringList names;
    for (int i = 1; i <= Count; ++i)
        names.append(QStringLiteral("Nehoda %1").arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

inline TrCustomBranch* BranchOf(TcrCustomReport& Report, TrBranchType Type)
{
    for (TrCustomBranch* b : Report.Branches())
        if (b->BranchType() == Type)
            return b;
    return nullptr;
}

inline QString ListTemplate(const QString& DetailField = QStringLiteral("Nazev"), bool WithCanvas = false)
{
    TdbReport r;
    r.LoadFromXMLText(TdbReport::NewTemplateData());
    const TMilimeters width = 190;
    TrCustomBranch* header = r.BranchAdd(rbtPageHeader);
    header->SetSizeMm(width, 10);
    auto* head = static_cast<TrCaption*>(header->ComponentAdd(rctCaption));
    head->SetProperties(pkWidth, 100);
    head->SetProperties(pkHeight, 6);
    head->SetText(QStringLiteral("Hlavička sestavy"));
    TrCustomBranch* detail = BranchOf(r, rbtDetail);
    detail->SetSizeMm(width, 10);
    auto* value = static_cast<TrDbData*>(detail->ComponentAdd(rctDbData));
    value->SetProperties(pkDbFieldName, DetailField);
    value->SetProperties(pkWidth, 100);
    value->SetProperties(pkHeight, 6);
    if (WithCanvas) {
        auto* canvas = static_cast<TrCanvas*>(detail->ComponentAdd(rctCanvas));
        canvas->SetProperties(pkCanvasName, QStringLiteral("Mapa"));
        canvas->SetProperties(pkLeft, 120);
        canvas->SetProperties(pkWidth, 40);
        canvas->SetProperties(pkHeight, 8);
    }
    QString text;
    r.SaveToXMLText(text);
    return text;
}

} // namespace dbreportworld

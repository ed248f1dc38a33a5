#pragma once
// One style or label theme: the number the application chose and its name.
// QtCore only.
#include <QList>
#include <QString>
#include <cstdint>

struct TGrfThemeRec
{
    int32_t Number = 0;
    QString Name;
    friend bool operator==(const TGrfThemeRec&, const TGrfThemeRec&) = default;
};
using TGrfThemeRecs = QList<TGrfThemeRec>;

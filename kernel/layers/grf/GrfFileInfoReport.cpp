/*
 * Writes one graphic file's statistics into the caller's HTML report as a run of Add calls, so the
 * order of the calls is the order on the page. The rows come from Info, the level names from
 * Levels and the table's date from the application server. Without Info the page still gets its
 * heading, an empty table with a zero total, and the date line.
 */
#include "kernel/layers/grf/GrfFileInfoReport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/objects/ObjLevelsIntf.h"

using grfedit::Html;

void AddGrfFileInfo(THtmlReport& Report, const QString& Database, const QString& TableName, const IObjLevels& Levels,
                    const std::shared_ptr<IGrfSystemInfo>& Info)
{
    // Scales the integer extent to metres and hands Y over before X: a stored 1234567 becomes
    // 1234.567. The divisor is floating, since an integer division would drop the fraction.
    const auto metres = [](const TMapRectI& Rect) {
        return TMapRectF{TMapCoordF(Rect.P1.Y / 1000.0, Rect.P1.X / 1000.0),
                         TMapCoordF(Rect.P2.Y / 1000.0, Rect.P2.X / 1000.0)};
    };
    const QString title = QStringLiteral("Informace o souboru ") + TableName;
    Report.Add(QStringLiteral("<h1>") + Html(title) + QStringLiteral("</h1>"));
    Report.Add(QStringLiteral("<table align=\"center\">"));
    Report.Add(QStringLiteral("<tr><th>druh</th><th>vrstva</th><th>počet obj.</th><th>rozsah</th><th>max "
                              "šířka</th></tr>"));
    // Only the rows depend on Info; the table is opened and closed outside this condition, so its
    // markup stays complete.
    if (Info)
        for (const TGrfSystemInfoItem& item : Info->GetInfoItems())
            Report.Add(QStringLiteral("<tr><td>") + Html(GrfKindNames[item.Kind]) + QStringLiteral("</td><td>") +
                       Html(Levels.GetLevelShortName(item.Level, QStringLiteral("???"), false)) +
                       QStringLiteral("</td><td align=\"right\">") + FloatToStrGrouped(0, false, item.Count) +
                       QStringLiteral("</td><td>") + Html(FormatRect(metres(item.Rect), cfJTSKmm)) +
                       QStringLiteral("</td><td align=\"right\">") + FloatToStrGrouped(3, false, item.MaxWidth / 1000.0) +
                       QStringLiteral("</td></tr>"));
    // The spans 2 + 1 + 2 match the five columns of the heading row. GetGlobalRect is already a
    // TMapRectF and goes in without the metres conversion.
    Report.Add(QStringLiteral("<tr><th colspan=\"2\">Celkem </th><th align=\"right\">") +
               FloatToStrGrouped(0, false, Info ? Info->GetGlobalCount() : 0) + QStringLiteral("</th><th colspan=\"2\">") +
               Html(FormatRect(Info ? Info->GetGlobalRect() : TMapRectF(), cfJTSKmm)) + QStringLiteral("</th></tr>"));
    Report.Add(QStringLiteral("</table>"));
    if (Info) {
        Report.Add(QStringLiteral("<p>Vypočteno: ") + DateTimeToStr(Info->GetCalculTime()) + QStringLiteral("</p>"));
        if (Info->GetUpdateCount() > 0)
            Report.Add(QStringLiteral("<p>Aktualizováno: ") + QString::number(Info->GetUpdateCount()) +
                       QStringLiteral("x   ") + DateTimeToStr(Info->GetUpdateTime()) + QStringLiteral("</p>"));
    }
    // Without a server connection the caption stays and its value is empty.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    Report.Add(QStringLiteral("<p>Datum souboru: ") +
               (asc ? DateTimeToStr(asc->GetTableTime(Database, TableName)) : QString()) + QStringLiteral("</p>"));
}

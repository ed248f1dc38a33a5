/*
 * Builds the record dialog of one street, fills it from the record copy FRec and takes the edited
 * name, date and comment back when they pass the checks. The section and area pages compute their
 * text through ShowOnce and ShowLocation from the street layer. OKBtnClick is the gate for
 * closing: it returns false while the name or the date is refused, and it changes FRec only after
 * both were accepted.
 */
#include "kernel/layers/streets/gui/EditStreetDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

TEditStreetDlg::TEditStreetDlg(QWidget* Owner) : TStnRecordDlg(Owner)
{
    NameDialog(QStringLiteral("EditStreetDlg"), QStringLiteral("Ulice"));

    {
        QWidget* p = MainSht->widget();
        NumberEdi = ShownEdit(p, "NumberEdi");
        NameEdi = new TcrEdit(p);
        NameEdi->setObjectName(QStringLiteral("NameEdi"));
        NameEdi->SetMaxLength(64);
        RiseDateEdi = new TcrDateEdit(p);
        RiseDateEdi->setObjectName(QStringLiteral("RiseDateEdi"));
        auto* grid = new QGridLayout(p);
        AddRow(grid, 0, QStringLiteral("Číslo"), NumberEdi);
        AddRow(grid, 1, QStringLiteral("Název"), NameEdi);
        AddRow(grid, 2, QStringLiteral("Datum zavedení komunikace"), RiseDateEdi);
        grid->setRowStretch(3, 1);
    }

    LapSht = AddMemoPage("LapSht", QStringLiteral("Úseky"), "LapsEdi", LapsEdi, [this] { LapShtShow(); });
    LocalizationSht = AddMemoPage("LocalizationSht", QStringLiteral("Umístění"), "IntersectionEdi", IntersectionEdi,
                                  [this] { LocalizationShtShow(); });
    AddCommentPages();
    LayOutClosing(460, 380, [this] { return OKBtnClick(); });
}

TEditStreetDlg::~TEditStreetDlg() = default;

bool TEditStreetDlg::Execute(TStreetRec& Rec, bool Edit)
{
    return ExecuteRecord<TEditStreetDlg>(Rec, Edit);
}

void TEditStreetDlg::FormShow()
{
    PageControl->SetActivePage(MainSht);
    NumberEdi->setText(QString::number(FRec.StreetNumber));
    NameEdi->setText(FRec.Name);
    RiseDateEdi->SetDate(FRec.RiseDate);
    NameEdi->SetReadOnly(!FEdit);
    RiseDateEdi->SetReadOnly(!FEdit);
    ShowComment();
}

void TEditStreetDlg::LapShtShow()
{
    ShowOnce(FLaps, *LapsEdi, [this] {
        QStringList lines{QStringLiteral("Úseky: ")};
        if (const std::shared_ptr<ILayerStn> stn = StnLayer()) {
            TStreetLapsInfo laps;
            stn->StreetLaps(FRec.StreetNumber, laps);
            for (const TStreetLapInfo& lap : laps) {
                TStreetLapRec rec;
                stn->StreetLapRec(lap.StreetLap, rec);
                // A section from crossing 12 to 15 begins with "12 - 15 (", then its length. "inv
                // " follows when it counts towards the inventory length of the street, "stan "
                // when it counts towards the chainage. The section's name goes on an indented line
                // of its own below.
                QString line = QString::number(lap.StreetLap.Crossing1) + QStringLiteral(" - ") +
                               QString::number(lap.StreetLap.Crossing2) + QStringLiteral(" (") +
                               FloatToStrGrouped(3, false, rec.Length) + QStringLiteral(" m) ");
                if (rec.StreetInventory)
                    line += QStringLiteral("inv ");
                if (rec.StatInclude)
                    line += QStringLiteral("stan ");
                QString name;
                stn->StreetLapName(lap.StreetLap, false, name);
                lines << line << QStringLiteral("  ") + name;
            }
            // The caption arrives as a narrow literal, so it is decoded as UTF-8 to keep the Czech
            // letters intact. stn is captured by reference and was tested above.
            const auto length = [&](const char* Caption, TStreetLengthType Type) {
                return LengthLine(QString::fromUtf8(Caption), stn->StreetLength(FRec.StreetNumber, Type));
            };
            lines << QString() << length("Inventární délka: ", slInventory) << length("Celková délka: ", slTotal)
                  << length("Mapová délka: ", slMap);
        }
        return lines;
    });
}

void TEditStreetDlg::LocalizationShtShow()
{
    ShowLocation(FIntersections, *IntersectionEdi, [this] {
        const std::shared_ptr<ILayerStn> stn = StnLayer();
        std::shared_ptr<IGrfObject> obj;
        QStringList lines;
        // The cast gives null for a missing object as well as for one that is not a line, so the
        // single test of line below covers a missing layer, an unknown street and an object of the
        // wrong kind.
        const auto line = stn && stn->StreetObj(FRec.StreetNumber, obj) ? std::dynamic_pointer_cast<IObjLine>(obj)
                                                                          : nullptr;
        if (!line)
            lines << QStringLiteral("Grafický polis nenalezen!");
        else
            AppendAreaIntersections(lines, line->GetElements());
        return lines.join(u'\n');
    });
}

bool TEditStreetDlg::OKBtnClick()
{
    const QString name = NameEdi->text();
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    // Zero stands for a name that no street uses; the layer is not asked about an empty name. For
    // street 7 an owner of 7 passes, because a street may keep its own name, while an owner of 9
    // is refused.
    const int32_t owner = name.isEmpty() || !stn ? 0 : stn->StreetNumber(name);
    const QString refusal = name.isEmpty() ? QStringLiteral("Jméno ulice musí být zadáno!")
                            : owner != 0 && owner != FRec.StreetNumber ? QStringLiteral("Jméno ulice je již použito!")
                                                                       : QString();
    // A day the edit cannot read would be dropped for the one stored before
    // while the dialog closes as saved.
    const bool dateRefused = refusal.isEmpty() && !RiseDateEdi->ValidDate();
    // One message is shown per attempt. The date is examined only when the name has passed, so
    // there is a single field to send the user to.
    if (!refusal.isEmpty() || dateRefused) {
        MessageWarning(dateRefused ? InvalidRiseDateText : refusal);
        // Both fields lie on the main page, which may be hidden behind another one when OK is
        // pressed. It is brought forward first so that the focus lands where the user can see it.
        PageControl->SetActivePage(MainSht);
        if (dateRefused)
            RiseDateEdi->setFocus();
        else
            NameEdi->setFocus();
        return false;
    }
    // From here on nothing can refuse, so a rejected attempt leaves the name and date in FRec as
    // they were.
    FRec.Name = name;
    FRec.RiseDate = RiseDateEdi->Date();
    ConfirmComment();
    return true;
}

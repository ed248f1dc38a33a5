#pragma once
// Point styles given to the running program's store as its administrator
// gives them: the common style table of theme 0 in the "Styles" table of the
// graphic-file database, with the palette and the point symbols the styles
// draw with, each written through the program's own write of a definition
// (which tells the graphic-file cache to read it again).
//
// Every style is a filled square symbol HalfSize pixels from its middle to
// each side, outlined and filled in a colour of its own: what a style drew
// is recognised by that colour. The palette holds black and white first,
// then the styles' colours in their order.
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"

#include <QList>

#include <gtest/gtest.h>

namespace karbo::test {

struct TPointStyle
{
    QString Name;
    uint32_t Colour = 0;
};

// Writes the palette, one symbol per style (numbers 1, 2, ...) and the style
// table of theme 0 into the "Styles" table of the graphic-file database.
inline void PutPointStyles(const QList<TPointStyle>& Styles, float HalfSize)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    ASSERT_TRUE(asc);
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(asc->GetDbProxy(ltGrf), QStringLiteral("Styles"), QString(), true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();

    auto palette = NewMapObject<TObjPalette>();
    palette->ColorAdd(0xFF000000u, QStringLiteral("černá"));
    palette->ColorAdd(0xFFFFFFFFu, QStringLiteral("bílá"));
    auto table = NewMapObject<TObjStyles>();
    table->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, 0, 0));
    QList<IMapObjectPtr> written{palette};
    for (int i = 0; i < Styles.size(); ++i) {
        const TPaletteColor colour = palette->ColorAdd(Styles[i].Colour, Styles[i].Name);
        auto symbol = NewMapObject<tObjPointDef>();
        symbol->SetNumber(i + 1);
        symbol->SetLeft(HalfSize);
        symbol->SetRight(HalfSize);
        symbol->SetTop(HalfSize);
        symbol->SetBottom(HalfSize);
        const double o = PointDefOrigin, h = HalfSize;
        auto square = NewMapObject<tObjArea>();
        square->SetElements({{TMapCoordF(o - h, o - h), TMapCoordF(o - h, o + h), TMapCoordF(o + h, o + h),
                              TMapCoordF(o + h, o - h)}});
        square->SetOutlineColor(colour);
        square->SetFillingMode(dmStandard);
        square->SetFillingFgColor(colour);
        square->SetFillingFgOpacity(255);
        symbol->ObjectAdd(square);
        written << symbol;

        // The style's look: that symbol, one symbol unit a pixel.
        auto look = NewMapObject<TObjPoint>();
        tPointDisplay display = look->GetDisplay();
        display.DefNumber = i + 1;
        display.Units = muPixel;
        look->SetDisplay(display);
        table->StyleWrite(Styles[i].Name, Styles[i].Name, look);
    }
    written << table;
    for (const IMapObjectPtr& obj : written)
        ASSERT_TRUE(GrfAppWriteDefinition(*file, obj))
            << obj->ClassName().toStdString() << ": " << file->GetLastErrorStr().toStdString();
    file->Close();
}

} // namespace karbo::test

#pragma once
// The attribute definition table as a CSV text: kind; XML name; caption;
// type; family; group; decimals; increment; minimum; maximum; unit caption.
inline constexpr const char* AttrDefsCsv = R"csv(
kind;name;caption;type;family;group;decimals;increment;min;max;unit
akNone;None;None;atNone;afNone;agNone;0;0;0;0;
akStyle;Style;Název stylu;atStyle;afStyle;agNone;0;0;0;0;
akPointDefLink;DefLink;Definiční soubor;atDefLink;afDisplay;agNone;0;0;0;0;
akPointDefNumber;DefNumber;Název definice;atDefNumber;afDisplay;agNone;0;0;0;0;
akPointYZoom;YZoom;Šířka;atPercent;afDescription;agNone;1;10;0;10000;%
akPointXZoom;XZoom;Výška;atPercent;afDescription;agNone;1;10;0;10000;%
akPointZoomWidth;ZoomWidth;Šířka;atPercent;afStyleDisplay;agNone;1;10;0;10000;%
akPointZoomHeight;ZoomHeight;Výška;atPercent;afStyleDisplay;agNone;1;10;0;10000;%
akPointUnit;Units;Jednotky;atMapUnit;afDisplay;agNone;0;0;0;0;
akPointRotation;Rotation;Natočení;atMapAngle;afDescription;agNone;0;0;0;0;
akPointSkew;Skew;Zkosení;atPercent;afDescription;agNone;1;10;-100000;100000;%
akPointParams;Parameters;Parametry;atParams;afDisplay;agNone;0;0;0;0;
akPointOwnOutlineWidth;OwnOutlineWidth;Šířka pera;atOwnPenSize;afDisplay;agNone;10;1;-1;1000;
akPointOwnOutlineColor;OwnOutlineColor;Barva pera;atOwnColor;afDisplay;agNone;0;0;0;0;
akPointOwnOutlineOpacity;OwnOutlineOpacity;Krytí pera;atOwnOpacity;afDisplay;agNone;0;0;0;0;%
akPointOwnFillingColor;OwnFillingColor;Barva výplně;atOwnColor;afDisplay;agNone;0;0;0;0;
akPointOwnFillingOpacity;OwnFillingOpacity;Krytí výplně;atOwnOpacity;afDisplay;agNone;0;0;0;0;%
akPointTextAdaptation;OwnTextAdaptation;Přizpůsobení textu;atTextAdaptation;afDisplay;agNone;0;0;0;0;
akTextDescription;TextDescription;Text;atTextDescription;afDescription;agNone;0;0;0;0;
akTextRotation;TextRotation;Natočení;atMapAngle;afDescription;agNone;0;0;0;0;
akArcAxisB;AxisB;První poloměr;atFloat;afDescription;agNone;3;1;0.001;1000;m
akArcAxisA;AxisA;Druhý poloměr;atFloat;afDescription;agNone;3;1;0.001;1000;m
akArcRotation;Rotation;Natočení;atMapAngle;afDescription;agNone;0;0;0;0;
akArcStartAngle;StartAngle;Počáteční úhel;atMapAngle;afDescription;agNone;0;0;0;0;
akArcEndAngle;EndAngle;Koncový úhel;atMapAngle;afDescription;agNone;0;0;0;0;
akDimensionUnits;Units;Jednotky;atDimensionUnits;afDisplay;agNone;0;0;0;0;
akDimensionDecimalPlaces;DecimalPlaces;Desetinná místa;atDecimalPlaces;afDisplay;agNone;0;0;0;0;
akDimensionTextSpace;TextSpace;Odsazení Textu;atMapSize;afDisplay;agNone;10;1;0;0;
akDimensionLeaderDistance;LeaderDistance;Odstup;atFloat;afDescription;agDimensionLeader;2;1;1;1000;m
akDimensionLeaderRip;LeaderRip;Odtrh;atMapSize;afDisplay;agDimensionLeader;10;1;0;0;
akDimensionLeaderLap;LeaderLap;Přesahy;atMapSize;afDisplay;agDimensionLeader;10;1;0;0;
akDimensionLeaderDashStyle;LeaderDashStyle;Styl vzorku;atDashStyle;afDisplay;agDimensionLeader;0;0;0;0;
akDimensionLeaderWidth;LeaderWidth;Šířka čáry;atMapSize;afDisplay;agDimensionLeader;10;1;0;0;
akDimensionLeaderColor;LeaderColor;Barva;atColor;afDisplay;agDimensionLeader;0;0;0;0;
akDimensionLeaderOpacity;LeaderOpacity;Krytí;atOpacity;afDisplay;agDimensionLeader;0;0;0;0;%
akDimensionArrowStyle;ArrowStyle;Tvar;atDimensionArrowStyle;afDisplay;agDimensionArrow;0;0;0;0;
akDimensionArrowSize;ArrowSize;Velikost;atMapSize;afDisplay;agDimensionArrow;10;1;0;0;
akDimensionArrowDashStyle;ArrowDashStyle;Styl vzorku;atDashStyle;afDisplay;agDimensionArrow;0;0;0;0;
akDimensionArrowWidth;ArrowWidth;Šířka čáry;atMapSize;afDisplay;agDimensionArrow;10;1;0;0;
akDimensionArrowColor;ArrowColor;Barva;atColor;afDisplay;agDimensionArrow;0;0;0;0;
akDimensionArrowOpacity;ArrowOpacity;Krytí;atOpacity;afDisplay;agDimensionArrow;0;0;0;0;%
akPictureSrcFileName;PictureSrcFileName;Zdrojový soubor;atPictureSrcFileName;afDescription;agNone;0;0;0;0;
akPictureWidth;PictureWidth;Šířka;atFloat;afDescription;agNone;2;1;1;1000;m
akPictureHeight;PictureHeight;Výška;atFloat;afDescription;agNone;2;1;1;1000;m
akPictureRotation;PictureRotation;Natočení;atMapAngle;afDescription;agNone;0;0;0;0;
akPictureSkew;PictureSkew;Zkosení;atPercent;afDescription;agNone;1;10;-100000;100000;%
akPictureMonochromeUse;PictureMonochromeUse;Jednobarevně;atBoolean;afDisplay;agNone;0;0;0;0;
akPictureMonochromeColor;PictureMonochromeColor;Barva;atColor;afDisplay;agNone;0;0;0;0;
akPictureBrightness;PictureBrightness;Jas;atPercent;afDisplay;agNone;0;10;-100;100;%
akPictureContrast;PictureContrast;Kontrast;atPercent;afDisplay;agNone;0;10;-100;100;%
akPictureGamma;PictureGamma;Gamma;atFloat;afDisplay;agNone;1;0.1;0.1;10;
akPictureOpacity;PictureOpacity;Krytí;atOpacity;afDisplay;agNone;0;0;0;0;%
akFontName;FontName;Název;atFontName;afDisplay;agFont;0;0;0;0;
akFontHeight;FontHeight;Velikost;atMapSize;afDisplay;agFont;10;1;0;0;
akFontProportion;FontProportion;Protažení;atPercent;afDisplay;agFont;0;10;-10000;10000;%
akFontSkew;FontSkew;Zkosení;atPercent;afDisplay;agFont;1;10;-10000;10000;%
akFontStyles;FontStyles;Styl;atFontStyles;afDisplay;agFont;0;0;0;0;
akFontHorzJustification;FontHorzJustification;Vodorovné zarovnání;atFontHorzJustification;afDisplay;agFont;0;0;0;0;
akFontVertJustification;FontVertJustification;Svislé zarovnání;atFontVertJustification;afDisplay;agFont;0;0;0;0;
akFontColor;FontColor;Barva;atColor;afDisplay;agFont;0;0;0;0;
akFontOpacity;FontOpacity;Krytí;atOpacity;afDisplay;agFont;0;0;0;0;%
akLineMode;LineMode;Mód obrysu;atDisplayMode;afDisplay;agNone;0;0;0;0;
akLineDashStyle;LineDashStyle;Styl pera;atDashStyle;afDisplay;agLine;0;0;0;0;
akLineWidth;LineWidth;Šířka pera;atMapSize;afDisplay;agLine;10;1;0;0;
akLineColor;LineFgColor;Barva pera;atColor;afDisplay;agLine;0;0;0;0;
akLineOpacity;LineFgOpacity;Krytí pera;atOpacity;afDisplay;agLine;0;0;0;0;%
akLineStartCapStyle;LineStartCap;Styl začátku;atLineCapStyle;afDisplay;agLine;0;0;0;0;
akLineStartCapZoom;LineStartCapZoom;Velikost začátku;atLineCapZoom;afDisplay;agLine;0;0;0;0;
akLineStartCapShift;LineStartCapShift;Umístění začátku;atLineCapShift;afDisplay;agLine;0;0;0;0;
akLineEndCapStyle;LineEndCap;Styl zakončení;atLineCapStyle;afDisplay;agLine;0;0;0;0;
akLineEndCapZoom;LineEndCapZoom;Velikost zakončení;atLineCapZoom;afDisplay;agLine;0;0;0;0;
akLineEndCapShift;LineEndCapShift;Umístění zakončení;atLineCapShift;afDisplay;agLine;0;0;0;0;
akLineDashCap;LineDashCap;Tvar pera;atDashCapStyle;afDisplay;agLine;0;0;0;0;
akLineCustomDefLink;LineCustomDefLink;Definiční soubor;atDefLink;afDisplay;agLineCustom;0;0;0;0;
akLineCustomDefNumber;LineCustomDefNumber;Název definice;atDefNumber;afDisplay;agLineCustom;0;0;0;0;
akLineCustomZoomWidth;LineCustomZoomWidth;Šířka vzorku;atPercentAsSize;afDisplay;agLineCustom;1;10;0.1;100000;%
akLineCustomZoomLength;LineCustomZoomLength;Délka elementu;atPercentAsSize;afDisplay;agLineCustom;1;10;0.1;100000;%
akLineCustomZoomLock;LineCustomZoomLock;Zachovat poměr zvětšení;atBoolean;afDisplay;agLineCustom;0;0;0;0;
akLineCustomUnit;LineCustomUnit;Jednotky;atMapUnit;afDisplay;agLineCustom;0;0;0;0;
akLineCustomLayout;LineCustomLayout;Mapování běžného úseku;atLineLayout;afDisplay;agLineCustom;0;0;0;0;
akLineCustomOwnOutlineWidth;LineCustomOwnOutlineWidth;Šířka pera;atOwnPenSize;afDisplay;agLineCustom;10;1;-1;1000;
akLineCustomOwnOutlineColor;LineCustomOwnOutlineColor;Barva pera;atOwnColor;afDisplay;agLineCustom;0;0;0;0;
akLineCustomOwnOutlineOpacity;LineCustomOwnOutlineOpacity;Krytí pera;atOwnOpacity;afDisplay;agLineCustom;0;0;0;0;%
akLineCustomOwnFillingColor;LineCustomOwnFillingColor;Barva výplně;atOwnColor;afDisplay;agLineCustom;0;0;0;0;
akLineCustomOwnFillingOpacity;LineCustomOwnFillingOpacity;Krytí výplně;atOwnOpacity;afDisplay;agLineCustom;0;0;0;0;%
akLineCustomTextAdaptation;LineCustomOwnTextAdaptation;Přizpůsobení textu;atTextAdaptation;afDisplay;agLineCustom;0;0;0;0;
akFillingMode;FillingMode;Mód výplně;atDisplayMode;afDisplay;agNone;0;0;0;0;
akFillingHatchStyle;FillingHatchStyle;Styl výplně;atHatchStyle;afDisplay;agFilling;0;0;0;0;
akFillingHatchSize;FillingHatchSize;Šířka výplně;atMapSize;afDisplay;agFilling;10;1;0;0;
akFillingHatchAngle;FillingHatchAngle;Natočení výplně;atMapAngle;afDisplay;agFilling;0;0;0;0;
akFillingFgColor;FillingFgColor;Barva výplně;atColor;afDisplay;agFilling;0;0;0;0;
akFillingFgOpacity;FillingFgOpacity;Krytí výplně;atOpacity;afDisplay;agFilling;0;0;0;0;%
akFillingBgColor;FillingBgColor;Barva pozadí výplně;atColor;afDisplay;agFilling;0;0;0;0;
akFillingBgOpacity;FillingBgOpacity;Krytí pozadí výplně;atOpacity;afDisplay;agFilling;0;0;0;0;%
akFillingCustomDefLink;FillingCustomDefLink;Definiční soubor;atDefLink;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomDefNumber;FillingCustomDefNumber;Název definice;atDefNumber;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomZoomWidth;FillingCustomZoomWidth;Šířka vzorku;atPercentAsSize;afDisplay;agFillingCustom;1;10;0.1;100000;%
akFillingCustomZoomHeight;FillingCustomZoomHeight;Výška vzorku;atPercentAsSize;afDisplay;agFillingCustom;1;10;0.1;100000;%
akFillingCustomZoomLock;FillingCustomZoomLock;Zachovat poměr zvětšení;atBoolean;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomMoveY;FillingCustomMoveY;Doleva;atFloat;afDisplay;agFillingCustom;2;1;-1000;1000;?
akFillingCustomMoveX;FillingCustomMoveX;Dolů;atFloat;afDisplay;agFillingCustom;2;1;-1000;1000;?
akFillingCustomUnit;FillingCustomUnit;Jednotky;atMapUnit;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomAngle;FillingCustomAngle;Úhel natočení;atMapAngle;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomOwnOutlineWidth;FillingCustomOwnOutlineWidth;Šířka pera;atOwnPenSize;afDisplay;agFillingCustom;10;1;-1;1000;
akFillingCustomOwnOutlineColor;FillingCustomOwnOutlineColor;Barva pera;atOwnColor;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomOwnOutlineOpacity;FillingCustomOwnOutlineOpacity;Krytí pera;atOwnOpacity;afDisplay;agFillingCustom;0;0;0;0;%
akFillingCustomOwnFillingColor;FillingCustomOwnFillingColor;Barva výplně;atOwnColor;afDisplay;agFillingCustom;0;0;0;0;
akFillingCustomOwnFillingOpacity;FillingCustomOwnFillingOpacity;Krytí výplně;atOwnOpacity;afDisplay;agFillingCustom;0;0;0;0;%
akFillingCustomTextAdaptation;FillingCustomOwnTextAdaptation;Přizpůsobení textu;atTextAdaptation;afDisplay;agFillingCustom;0;0;0;0;
akGroupOwnOutlineWidth;OwnOutlineWidth;Šířka pera;atOwnPenSize;afDisplay;agNone;10;1;-1;1000;
akGroupOwnOutlineColor;OwnOutlineColor;Barva pera;atOwnColor;afDisplay;agNone;0;0;0;0;
akGroupOwnOutlineOpacity;OwnOutlineOpacity;Krytí pera;atOwnOpacity;afDisplay;agNone;0;0;0;0;%
akGroupOwnFillingColor;OwnFillingColor;Barva výplně;atOwnColor;afDisplay;agNone;0;0;0;0;
akGroupOwnFillingOpacity;OwnFillingOpacity;Krytí výplně;atOwnOpacity;afDisplay;agNone;0;0;0;0;%
akGroupTextAdaptation;OwnTextAdaptation;Přizpůsobení textu;atTextAdaptation;afDisplay;agNone;0;0;0;0;
akCrossOutKind;CrossKind;Styl přeškrtnutí;atCross;afCrossOut;agCrossOut;0;0;0;0;
akCrossOutLineWidth;CrossLineWidth;Šířka přeškrtnutí;atMapSize;afCrossOut;agCrossOut;10;1;0;0;
akCrossOutLineColor;CrossLineColor;Barva přeškrtnutí;atColor;afCrossOut;agCrossOut;0;0;0;0;
akCrossOutLineOpacity;CrossOpacity;Krytí přeškrtnutí;atOpacity;afCrossOut;agCrossOut;0;0;0;0;%
akLabelText;LabelText;Text;atTextDescription;afDescription;agLabel;0;0;0;0;
akLabeldY;LabeldY;dY;atFloat;afDescription;agLabel;2;1;-1000;1000;m
akLabeldX;LabeldX;dX;atFloat;afDescription;agLabel;2;1;-1000;1000;m
akLabelRotation;LabelRotation;Natočení;atMapAngle;afDescription;agLabel;10;1;0;0;
akLabelShow;LabelShow;Zobrazit;atBoolean;afDescription;agLabel;0;0;0;0;
akLabelFontName;LabelFontName;Název písma;atFontName;afLabelDisplay;agLabel;0;0;0;0;
akLabelFontHeight;LabelFontHeight;Velikost písma;atMapSize;afLabelDisplay;agLabel;10;1;0;0;
akLabelFontStyles;LabelFontStyles;Styl písma;atFontStyles;afLabelDisplay;agLabel;0;0;0;0;
akLabelHorzJustification;LabelHorzJustification;Vodorovné zarovnání;atFontHorzJustification;afLabelDisplay;agLabel;0;0;0;0;
akLabelVertJustification;LabelVertJustification;Svislé zarovnání;atFontVertJustification;afLabelDisplay;agLabel;0;0;0;0;
akLabelSymbolRotation;LabelSymbolRotation;Natočení;atSymbolRotation;afLabelDisplay;agLabel;0;0;0;0;
akLabelMoveY;LabelMoveY;Doleva;atFloat;afLabelDisplay;agLabel;2;1;-100;100;?
akLabelMoveX;LabelMoveX;Dolů;atFloat;afLabelDisplay;agLabel;2;1;-100;100;?
akLabelColor;LabelColor;Barva;atColor;afLabelDisplay;agLabel;0;0;0;0;
akLabelOpacity;LabelOpacity;Krytí;atOpacity;afLabelDisplay;agLabel;0;0;0;0;%
)csv";

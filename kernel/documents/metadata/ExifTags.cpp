/*
 * Holds the tag tables for EXIF and GPS data and the functions that turn a tag's value into text
 * for people. Constant rows are built into lists of TTagEntry on first use; an entry carries its
 * caption, code list, format string and, for some tags, a callback. The callbacks take text, not
 * raw bytes: rationals arrive as "n/d" joined by a comma and a blank, and go through
 * ParseFraction. The only state that can change is the GPS format, which FormatGpsCoord reads anew
 * on each call, so set it before the texts are made.
 */
#include "kernel/documents/metadata/ExifTags.h"

#include "kernel/base/Format.h"

#include <QStringList>
#include <iterator>
#include <atomic>
#include <cmath>

namespace {

// A table row as plain constant data: pointers to UTF-16 literals, so the accented captions need
// no decoding from a byte encoding. MakeTable copies rows into TTagEntry objects; an empty
// literal, not a null pointer, marks a column without a value.
struct TTagRow
{
    // Unique only within its own table: 0x0001 is InteroperabilityIndex in the main table and
    // GPSLatitudeRef in the GPS one, so a tag number means nothing without knowing which directory
    // it came from.
    uint16_t Tag;
    // Not unique in the main table: FlashEnergy, for one, stands at both 0x920B and 0xA20B. A
    // search by name that stops at the first hit finds the lower number.
    const char16_t* Name;
    // The caption shown to people. When empty, MakeTable derives one from Name, so renaming such a
    // row also changes its caption.
    const char16_t* Desc;
    // A list of "number:text" entries parted by commas, read by DecodeCode. A text must not
    // contain a comma itself, because the next comma ends it.
    const char16_t* Code;
    // A format string with one placeholder, which has to suit the argument it is given: %s takes a
    // text, as in "%s sec", and the f forms take a number, as in "f/%0.1f".
    const char16_t* FormatS;
    // Null for a tag whose value needs no conversion of its own, so check it before calling.
    StrFunct CallBack;
};

// Generated from the tag lists; one row per tag, in table order.
const TTagRow ExifRows[] = {
    {0x0001, u"InteroperabilityIndex", u"", u"", u"", nullptr},
    {0x0002, u"InteroperabilityVersion", u"", u"", u"", nullptr},
    {0x000B, u"ACDComment", u"", u"", u"", nullptr},
    {0x00FE, u"NewSubfileType", u"", u"", u"", nullptr},
    {0x00FF, u"SubfileType", u"", u"", u"", nullptr},
    {0x0100, u"ImageWidth", u"", u"", u"", nullptr},
    {0x0101, u"ImageLength", u"", u"", u"", nullptr},
    {0x0102, u"BitsPerSample", u"", u"", u"", nullptr},
    {0x0103, u"Compression", u"", u"6:Jpeg,3:Uncompressed,1:TIFF", u"", nullptr},
    {0x0106, u"PhotometricInterpretation", u"", u"1:Monochrome, 2:RGB, 6:YCbCr", u"", nullptr},
    {0x010A, u"FillOrder", u"", u"", u"", nullptr},
    {0x010D, u"DocumentName", u"", u"", u"", nullptr},
    {0x010E, u"ImageDescription", u"Popis", u"", u"", nullptr},
    {0x010F, u"Make", u"Fotoaparát", u"", u"", nullptr},
    {0x0110, u"Model", u"Model fotoaparátu", u"", u"", nullptr},
    {0x0111, u"StripOffsets", u"", u"", u"", nullptr},
    {0x0112, u"Orientation", u"Orientace", u"1:Normální,3:Otočeno o 180°,6:Otočeno proti směru o 90°,8:Otočeno po směru o 90°", u"", nullptr},
    {0x0115, u"SamplesPerPixel", u"", u"", u"", nullptr},
    {0x0116, u"RowsPerStrip", u"", u"", u"", nullptr},
    {0x0117, u"StripByteCounts", u"", u"", u"", nullptr},
    {0x0118, u"MinSampleValue", u"", u"", u"", nullptr},
    {0x0119, u"MaxSampleValue", u"", u"", u"", nullptr},
    {0x011A, u"XResolution", u"Horizontální rozlišení", u"", u"%5.0f dpi", nullptr},
    {0x011B, u"YResolution", u"Vertikální rozlišení", u"", u"%5.0f dpi", nullptr},
    {0x011C, u"PlanarConfiguration", u"", u"", u"", nullptr},
    {0x011D, u"PageName", u"", u"", u"", nullptr},
    {0x011E, u"XPosition", u"", u"", u"", nullptr},
    {0x011F, u"YPosition", u"", u"", u"", nullptr},
    {0x0120, u"FreeOffsets", u"", u"", u"", nullptr},
    {0x0121, u"FreeByteCounts", u"", u"", u"", nullptr},
    {0x0122, u"GrayReponseUnit", u"", u"", u"", nullptr},
    {0x0123, u"GrayReponseCurve", u"", u"", u"", nullptr},
    {0x0124, u"T4Options", u"", u"", u"", nullptr},
    {0x0125, u"T6Options", u"", u"", u"", nullptr},
    {0x0128, u"ResolutionUnit", u"Jednotka rozlišení", u"1:Nespecifikováno,2:Palec,3:Centimetr", u"", nullptr},
    {0x0129, u"PageNumber", u"", u"", u"", nullptr},
    {0x012D, u"TransferFunction", u"", u"", u"", nullptr},
    {0x0131, u"Software", u"Program", u"", u"", nullptr},
    {0x0132, u"DateTime", u"", u"", u"", nullptr},
    {0x013B, u"Artist", u"", u"", u"", nullptr},
    {0x013C, u"HostComputer", u"", u"", u"", nullptr},
    {0x013D, u"Predictor", u"", u"", u"", nullptr},
    {0x013E, u"WhitePoint", u"", u"", u"", nullptr},
    {0x013F, u"PrimaryChromaticities", u"", u"", u"", nullptr},
    {0x0140, u"ColorMap", u"", u"", u"", nullptr},
    {0x0141, u"HalfToneHints", u"", u"", u"", nullptr},
    {0x0142, u"TileWidth", u"", u"", u"", nullptr},
    {0x0143, u"TileLength", u"", u"", u"", nullptr},
    {0x0144, u"TileOffsets", u"", u"", u"", nullptr},
    {0x0145, u"TileByteCounts", u"", u"", u"", nullptr},
    {0x014A, u"SubIFDs", u"", u"", u"", nullptr},
    {0x014C, u"InkSet", u"", u"", u"", nullptr},
    {0x014D, u"InkNames", u"", u"", u"", nullptr},
    {0x014E, u"NumberOfInks", u"", u"", u"", nullptr},
    {0x0150, u"DotRange", u"", u"", u"", nullptr},
    {0x0151, u"TargetPrinter", u"", u"", u"", nullptr},
    {0x0152, u"ExtraSample", u"", u"", u"", nullptr},
    {0x0153, u"SampleFormat", u"", u"", u"", nullptr},
    {0x0154, u"SMinSampleValue", u"", u"", u"", nullptr},
    {0x0155, u"SMaxSampleValue", u"", u"", u"", nullptr},
    {0x0156, u"TransferRange", u"", u"", u"", nullptr},
    {0x0157, u"ClipPath", u"", u"", u"", nullptr},
    {0x0158, u"XClipPathUnits", u"", u"", u"", nullptr},
    {0x0159, u"YClipPathUnits", u"", u"", u"", nullptr},
    {0x015A, u"Indexed", u"", u"", u"", nullptr},
    {0x015B, u"JPEGTables", u"", u"", u"", nullptr},
    {0x015F, u"OPIProxy", u"", u"", u"", nullptr},
    {0x0200, u"JPEGProc", u"", u"", u"", nullptr},
    {0x0201, u"JPEGInterchangeFormat", u"", u"", u"", nullptr},
    {0x0202, u"JPEGInterchangeFormatLength", u"", u"", u"", nullptr},
    {0x0203, u"JPEGRestartInterval", u"", u"", u"", nullptr},
    {0x0205, u"JPEGLosslessPredictors", u"", u"", u"", nullptr},
    {0x0206, u"JPEGPointTransforms", u"", u"", u"", nullptr},
    {0x0207, u"JPEGQTables", u"", u"", u"", nullptr},
    {0x0208, u"JPEGDCTables", u"", u"", u"", nullptr},
    {0x0209, u"JPEGACTables", u"", u"", u"", nullptr},
    {0x0211, u"YCbCrCoefficients", u"", u"", u"", nullptr},
    {0x0212, u"YCbCrSubSampling", u"", u"", u"", nullptr},
    {0x0213, u"YCbCrPositioning", u"", u"1:Centered,2:Co-sited", u"", nullptr},
    {0x0214, u"ReferenceBlackWhite", u"", u"", u"", nullptr},
    {0x02BC, u"ExtensibleMetadataPlatform", u"", u"", u"", nullptr},
    {0x0301, u"Gamma", u"", u"", u"", nullptr},
    {0x0302, u"ICCProfileDescriptor", u"", u"", u"", nullptr},
    {0x0303, u"SRGBRenderingIntent", u"", u"", u"", nullptr},
    {0x0304, u"ImageTitle", u"", u"", u"", nullptr},
    {0x1000, u"RelatedImageFileFormat", u"", u"", u"", nullptr},
    {0x1001, u"RelatedImageWidth", u"", u"", u"", nullptr},
    {0x1002, u"RelatedImageHeight", u"", u"", u"", nullptr},
    {0x5001, u"ResolutionXUnit", u"", u"", u"", nullptr},
    {0x5002, u"ResolutionYUnit", u"", u"", u"", nullptr},
    {0x5003, u"ResolutionXLengthUnit", u"", u"", u"", nullptr},
    {0x5004, u"ResolutionYLengthUnit", u"", u"", u"", nullptr},
    {0x5005, u"PrintFlags", u"", u"", u"", nullptr},
    {0x5006, u"PrintFlagsVersion", u"", u"", u"", nullptr},
    {0x5007, u"PrintFlagsCrop", u"", u"", u"", nullptr},
    {0x5008, u"PrintFlagsBleedWidth", u"", u"", u"", nullptr},
    {0x5009, u"PrintFlagsBleedWidthScale", u"", u"", u"", nullptr},
    {0x500A, u"HalftoneLPI", u"", u"", u"", nullptr},
    {0x500B, u"HalftoneLPIUnit", u"", u"", u"", nullptr},
    {0x500C, u"HalftoneDegree", u"", u"", u"", nullptr},
    {0x500D, u"HalftoneShape", u"", u"", u"", nullptr},
    {0x500E, u"HalftoneMisc", u"", u"", u"", nullptr},
    {0x500F, u"HalftoneScreen", u"", u"", u"", nullptr},
    {0x5010, u"JPEGQuality", u"", u"", u"", nullptr},
    {0x5011, u"GridSize", u"", u"", u"", nullptr},
    {0x5012, u"ThumbnailFormat", u"", u"", u"", nullptr},
    {0x5013, u"ThumbnailWidth", u"", u"", u"", nullptr},
    {0x5014, u"ThumbnailHeight", u"", u"", u"", nullptr},
    {0x5015, u"ThumbnailColorDepth", u"", u"", u"", nullptr},
    {0x5016, u"ThumbnailPlanes", u"", u"", u"", nullptr},
    {0x5017, u"ThumbnailRawBytes", u"", u"", u"", nullptr},
    {0x5018, u"ThumbnailSize", u"", u"", u"", nullptr},
    {0x5019, u"ThumbnailCompressedSize", u"", u"", u"", nullptr},
    {0x501A, u"ColorTransferFunction", u"", u"", u"", nullptr},
    {0x501B, u"ThumbnailData", u"", u"", u"", nullptr},
    {0x5020, u"ThumbnailImageWidth", u"", u"", u"", nullptr},
    {0x5021, u"ThumbnailImageHeight", u"", u"", u"", nullptr},
    {0x5022, u"ThumbnailBitsPerSample", u"", u"", u"", nullptr},
    {0x5023, u"ThumbnailCompression", u"", u"", u"", nullptr},
    {0x5024, u"ThumbnailPhotometricInterp", u"", u"", u"", nullptr},
    {0x5025, u"ThumbnailImageDescription", u"", u"", u"", nullptr},
    {0x5026, u"ThumbnailEquipMake", u"", u"", u"", nullptr},
    {0x5027, u"ThumbnailEquipModel", u"", u"", u"", nullptr},
    {0x5028, u"ThumbnailStripOffsets", u"", u"", u"", nullptr},
    {0x5029, u"ThumbnailOrientation", u"", u"", u"", nullptr},
    {0x502A, u"ThumbnailSamplesPerPixel", u"", u"", u"", nullptr},
    {0x502B, u"ThumbnailRowsPerStrip", u"", u"", u"", nullptr},
    {0x502C, u"ThumbnailStripBytesCount", u"", u"", u"", nullptr},
    {0x502D, u"ThumbnailResolutionX", u"", u"", u"", nullptr},
    {0x502E, u"ThumbnailResolutionY", u"", u"", u"", nullptr},
    {0x502F, u"ThumbnailPlanarConfig", u"", u"", u"", nullptr},
    {0x5030, u"ThumbnailResolutionUnit", u"", u"", u"", nullptr},
    {0x5031, u"ThumbnailTransferFunction", u"", u"", u"", nullptr},
    {0x5032, u"ThumbnailSoftwareUsed", u"", u"", u"", nullptr},
    {0x5033, u"ThumbnailDateTime", u"", u"", u"", nullptr},
    {0x5034, u"ThumbnailArtist", u"", u"", u"", nullptr},
    {0x5035, u"ThumbnailWhitePoint", u"", u"", u"", nullptr},
    {0x5036, u"ThumbnailPrimaryChromaticities", u"", u"", u"", nullptr},
    {0x5037, u"ThumbnailYCbCrCoefficients", u"", u"", u"", nullptr},
    {0x5038, u"ThumbnailYCbCrSubsampling", u"", u"", u"", nullptr},
    {0x5039, u"ThumbnailYCbCrPositioning", u"", u"", u"", nullptr},
    {0x503A, u"ThumbnailRefBlackWhite", u"", u"", u"", nullptr},
    {0x503B, u"ThumbnailCopyRight", u"", u"", u"", nullptr},
    {0x5090, u"LuminanceTable", u"", u"", u"", nullptr},
    {0x5091, u"ChrominanceTable", u"", u"", u"", nullptr},
    {0x5100, u"FrameDelay", u"", u"", u"", nullptr},
    {0x5101, u"LoopCount", u"", u"", u"", nullptr},
    {0x5110, u"PixelUnit", u"", u"", u"", nullptr},
    {0x5111, u"PixelPerUnitX", u"", u"", u"", nullptr},
    {0x5112, u"PixelPerUnitY", u"", u"", u"", nullptr},
    {0x5113, u"PaletteHistogram", u"", u"", u"", nullptr},
    {0x800D, u"ImageID", u"", u"", u"", nullptr},
    {0x80E3, u"Matteing", u"", u"", u"", nullptr},
    {0x80E4, u"DataType", u"", u"", u"", nullptr},
    {0x80E5, u"ImageDepth", u"", u"", u"", nullptr},
    {0x80E6, u"TileDepth", u"", u"", u"", nullptr},
    {0x828D, u"CFARepeatPatternDim", u"", u"", u"", nullptr},
    {0x828E, u"CFAPattern", u"", u"", u"", nullptr},
    {0x828F, u"BatteryLevel", u"", u"", u"", nullptr},
    {0x8298, u"Copyright", u"", u"", u"", nullptr},
    {0x829A, u"ExposureTime", u"Délka expozice", u"", u"%s sec", nullptr},
    {0x829D, u"FNumber", u"Závěrka clony", u"", u"f/%0.1f", nullptr},
    {0x83BB, u"IPTC/NAA", u"IPTC/NAA", u"", u"", nullptr},
    {0x84E3, u"IT8RasterPadding", u"", u"", u"", nullptr},
    {0x84E5, u"IT8ColorTable", u"", u"", u"", nullptr},
    {0x8649, u"ImageResourceInformation", u"", u"", u"", nullptr},
    {0x8769, u"ExifOffset", u"", u"", u"", nullptr},
    {0x8773, u"InterColorProfile", u"", u"", u"", nullptr},
    {0x8822, u"ExposureProgram", u"Program expozice", u"0:Neznámý,1:Ruční,2:Normální,3:Priorita clony,4:Priority závěrky,5:Kreativní program(upřednostněno podle ohniskové vzdálenosti),6:Akční program(upřednostněno podle rychlosti závěrky),7:Na výšku,8:Na šířku", u"", nullptr},
    {0x8824, u"SpectralSensitivity", u"", u"", u"", nullptr},
    {0x8825, u"GPSInfo", u"", u"", u"", nullptr},
    {0x8827, u"ISOSpeedRatings", u"Rychlost ISO", u"", u"", nullptr},
    {0x8828, u"OECF", u"", u"", u"", nullptr},
    {0x8829, u"Interlace", u"", u"", u"", nullptr},
    {0x882A, u"TimeZoneOffset", u"", u"", u"", nullptr},
    {0x882B, u"SelfTimerMode", u"", u"", u"", nullptr},
    {0x9000, u"ExifVersion", u"Verze EXIF", u"", u"", nullptr},
    {0x9003, u"DateTimeOriginal", u"Datum pořízení", u"", u"", nullptr},
    {0x9004, u"DateTimeDigitized", u"Datum digitalizace", u"", u"", nullptr},
    {0x9101, u"ComponentsConfiguration", u"Fotometrická interpretace", u"", u"", DecodeComponents},
    {0x9102, u"CompressedBitsPerPixel", u"Komprimované bity/pixel", u"", u"", nullptr},
    {0x9201, u"ShutterSpeedValue", u"", u"", u"", FormatShutterSpeed},
    {0x9202, u"ApertureValue", u"", u"", u"F%0.1f", nullptr},
    {0x9203, u"BrightnessValue", u"", u"", u"", nullptr},
    {0x9204, u"ExposureBiasValue", u"", u"", u"", nullptr},
    {0x9205, u"MaxApertureValue", u"", u"", u"F%0.1f", nullptr},
    {0x9206, u"SubjectDistance", u"Vzdálenost objektu", u"", u"", nullptr},
    {0x9207, u"MeteringMode", u"Režim expozimetru", u"0:Neznámý,1:Průměr,2:Se zdůrazněním středu,3:Bodové měření,4:Vícebodové měření,5:Maticové měření,6:Částečný", u"", nullptr},
    {0x9208, u"LightSource", u"Zdroj světla", u"0:Neznámý,1:Denní světlo,2:Zářivka,3:Žárovka,10:Blesk,17:Standardní osvětlení A,18:Standardní osvětlení B,19:Standardní osvětlení C", u"", nullptr},
    {0x9209, u"Flash", u"Režim blesku", u"", u"", FormatFlash},
    {0x920A, u"FocalLength", u"", u"", u"%5.2f mm", nullptr},
    {0x920B, u"FlashEnergy", u"Nabití blesku", u"", u"", nullptr},
    {0x920C, u"SpatialFrequencyResponse", u"", u"", u"", nullptr},
    {0x920D, u"Noise", u"", u"", u"", nullptr},
    {0x920E, u"FocalPlaneXResolution", u"", u"", u"", nullptr},
    {0x920F, u"FocalPlaneYResolution", u"", u"", u"", nullptr},
    {0x9210, u"FocalPlaneResolutionUnit", u"", u"1:None Specified,2:Inch,3:Centimeter", u"", nullptr},
    {0x9211, u"ImageNumber", u"", u"", u"", nullptr},
    {0x9212, u"SecurityClassification", u"", u"", u"", nullptr},
    {0x9213, u"ImageHistory", u"", u"", u"", nullptr},
    {0x9214, u"SubjectLocation", u"", u"", u"", nullptr},
    {0x9215, u"ExposureIndex", u"", u"", u"", nullptr},
    {0x9216, u"TIFF/EPStandardID", u"", u"", u"", nullptr},
    {0x9217, u"SensingMethod", u"", u"", u"", nullptr},
    {0x923F, u"StoNits", u"", u"", u"", nullptr},
    {0x927C, u"MakerNote", u"", u"", u"", nullptr},
    {0x9286, u"UserComment", u"", u"", u"", SkipCharCode},
    {0x9290, u"SubSecTime", u"", u"", u"", nullptr},
    {0x9291, u"SubSecTimeOriginal", u"", u"", u"", nullptr},
    {0x9292, u"SubSecTimeDigitized", u"", u"", u"", nullptr},
    {0x953C, u"ImageSourceData", u"", u"", u"", nullptr},
    {0x9C9B, u"Title", u"", u"", u"", FormatXPText},
    {0x9C9C, u"Comments", u"", u"", u"", FormatXPText},
    {0x9C9D, u"Author", u"", u"", u"", FormatXPText},
    {0x9C9E, u"Keywords", u"", u"", u"", FormatXPText},
    {0x9C9F, u"Subject", u"", u"", u"", FormatXPText},
    {0xA000, u"FlashPixVersion", u"", u"", u"", nullptr},
    {0xA001, u"ColorSpace", u"Barevné rozlišení", u"0:sBW,1:sRGB", u"", nullptr},
    {0xA002, u"ExifImageWidth", u"Šířka", u"", u"%s pixelů", nullptr},
    {0xA003, u"ExifImageLength", u"Výška", u"", u"%s pixelů", nullptr},
    {0xA004, u"RelatedSoundFile", u"", u"", u"", nullptr},
    {0xA005, u"InteroperabilityOffset", u"", u"", u"", nullptr},
    {0xA20B, u"FlashEnergy", u"", u"", u"", nullptr},
    {0xA20C, u"SpatialFrequencyResponse", u"", u"", u"", nullptr},
    {0xA20E, u"FocalPlaneXResolution", u"", u"", u"", nullptr},
    {0xA20F, u"FocalPlaneYResolution", u"", u"", u"", nullptr},
    {0xA210, u"FocalPlaneResolutionUnit", u"", u"1:None Specified,2:Inch,3:Centimeter", u"", nullptr},
    {0xA211, u"ImageNumber", u"", u"", u"", nullptr},
    {0xA212, u"SecurityClassification", u"", u"", u"", nullptr},
    {0xA213, u"ImageHistory", u"", u"", u"", nullptr},
    {0xA214, u"SubjectLocation", u"", u"", u"", nullptr},
    {0xA215, u"ExposureIndex", u"", u"", u"", nullptr},
    {0xA216, u"TIFF/EPStandardID", u"TIFF/EPStandardID", u"", u"", nullptr},
    {0xA217, u"SensingMethod", u"", u"0:Unknown,1:MonochromeArea,2:OneChipColorArea,3:TwoChipColorArea,4:ThreeChipColorArea,5:ColorSequentialArea,6:MonochromeLinear,7:TriLinear,8:ColorSequentialLinear", u"", nullptr},
    {0xA300, u"FileSource", u"", u"1:Unknown,3:Digital Still Camera", u"", nullptr},
    {0xA301, u"SceneType", u"", u"0:Unknown,1:Directly Photographed", u"", nullptr},
    {0xA302, u"CFAPattern", u"", u"", u"", nullptr},
    {0xA401, u"CustomRendered", u"", u"0:Normal process,1:Custom process", u"", nullptr},
    {0xA402, u"ExposureMode", u"", u"0:Auto,1:Manual,2:Auto bracket", u"", nullptr},
    {0xA403, u"WhiteBalance", u"Vyvážení bílé", u"0:Automaticky,1:Ručně", u"", nullptr},
    {0xA404, u"DigitalZoomRatio", u"", u"", u"", nullptr},
    {0xA405, u"FocalLengthin35mmFilm", u"Focal Length in 35mm Film", u"", u"%5.2f mm", nullptr},
    {0xA406, u"SceneCaptureType", u"", u"0:Standard,1:Landscape,2:Portrait,3:Night scene", u"", nullptr},
    {0xA407, u"GainControl", u"", u"0:None,1:Low gain up,2:High gain up,3:Low gain down,4:High gain down", u"", nullptr},
    {0xA408, u"Contrast", u"Kontrast", u"0:Normální,1:Nízký,2:Vysoký", u"", nullptr},
    {0xA409, u"Saturation", u"Sytost", u"0:Normální,1:Nízká,2:Vysoká", u"", nullptr},
    {0xA40A, u"Sharpness", u"Ostrost", u"0:Normální,1:Nízká,2:Vysoká", u"", nullptr},
    {0xA40B, u"DeviceSettingDescription", u"", u"", u"", nullptr},
    {0xA40C, u"SubjectDistanceRange", u"", u"0:Unknown,1:Macro,2:Close view,3:Distant view", u"", nullptr},
    {0xA420, u"ImageUniqueID", u"", u"", u"", nullptr},
    {0x0000, u"Unknown", u"", u"", u"", nullptr},
};
// A table of its own, because GPS tags are numbered from 0 again and would collide with the
// interoperability tags of the main table. The rows run without a gap from 0x00 to 0x1E, so here a
// row's index equals its tag.
const TTagRow GpsRows[] = {
    {0x00, u"GPSVersionID", u"", u"", u"", nullptr},
    {0x01, u"GPSLatitudeRef", u"", u"", u"", nullptr},
    {0x02, u"GPSLatitude", u"", u"", u"", FormatGpsCoord},
    {0x03, u"GPSLongitudeRef", u"", u"", u"", nullptr},
    {0x04, u"GPSLongitude", u"", u"", u"", FormatGpsCoord},
    {0x05, u"GPSAltitudeRef", u"", u"0:Sealevel,1:Below sea level", u"", nullptr},
    {0x06, u"GPSAltitude", u"", u"", u"", FormatGpsAltitude},
    {0x07, u"GPSTimeStamp", u"", u"", u"", FormatGpsTime},
    {0x08, u"GPSSatellites", u"", u"", u"", nullptr},
    {0x09, u"GPSStatus", u"", u"", u"", nullptr},
    {0x0A, u"GPSMeasureMode", u"", u"", u"", nullptr},
    {0x0B, u"GPSDOP", u"", u"", u"", nullptr},
    {0x0C, u"GPSSpeedRef", u"", u"", u"", nullptr},
    {0x0D, u"GPSSpeed", u"", u"", u"", nullptr},
    {0x0E, u"GPSTrackRef", u"", u"", u"", nullptr},
    {0x0F, u"GPSTrack", u"", u"", u"", nullptr},
    {0x10, u"GPSImageDirectionRef", u"", u"", u"", nullptr},
    {0x11, u"GPSImageDirection", u"", u"", u"", nullptr},
    {0x12, u"GPSMapDatum", u"", u"", u"", nullptr},
    {0x13, u"GPSDestLatitudeRef", u"", u"", u"", nullptr},
    {0x14, u"GPSDestLatitude", u"", u"", u"", FormatGpsCoord},
    {0x15, u"GPSDestLongitudeRef", u"", u"", u"", nullptr},
    {0x16, u"GPSDestLongitude", u"", u"", u"", FormatGpsCoord},
    {0x17, u"GPSDestBearingkRef", u"", u"", u"", nullptr},
    {0x18, u"GPSDestBearing", u"", u"", u"", nullptr},
    {0x19, u"GPSDestDistanceRef", u"", u"", u"", nullptr},
    {0x1A, u"GPSDestDistance", u"", u"", u"", nullptr},
    {0x1B, u"GPSProcessingMode", u"", u"", u"", nullptr},
    {0x1C, u"GPSAreaInformation", u"", u"", u"", nullptr},
    {0x1D, u"GPSDateStamp", u"", u"", u"", nullptr},
    {0x1E, u"GPSDifferential", u"", u"", u"", nullptr},
};

// Keeps the order of the rows, so an index into the finished list is also an index into the
// constant array. The entries own their strings.
QList<TTagEntry> MakeTable(const TTagRow* Rows, size_t Count)
{
    QList<TTagEntry> table;
    table.reserve(qsizetype(Count));
    for (size_t i = 0; i < Count; ++i) {
        const TTagRow& r = Rows[i];
        TTagEntry e;
        e.Tag = r.Tag;
        e.Name = QString::fromUtf16(r.Name);
        e.Desc = QString::fromUtf16(r.Desc);
        // A row without a caption still gets a readable one: ImageWidth becomes "Image Width".
        // Testing the converted string treats an empty literal as missing.
        if (e.Desc.isEmpty())
            e.Desc = SplitCamelCase(e.Name);
        e.Code = QString::fromUtf16(r.Code);
        e.FormatS = QString::fromUtf16(r.FormatS);
        e.CallBack = r.CallBack;
        table << e;
    }
    return table;
}

// Global because a callback receives nothing but the value's text and so cannot be told the
// format. Atomic so that one thread may change it while another is formatting.
std::atomic<TGpsFormat> CurrentGpsFormat{gf_DMS};

// Every Format call in this unit passes these settings, so all the texts follow the same number
// conventions. That matters most for coordinates, whose text is read back as a position.
const TFormatSettings& Fs() { return InvariantFormatSettings(); }

// Keeps the sign, since trunc cuts towards zero: -1.25 gives -0.25.
double Frac(double X) { return X - std::trunc(X); }

} // namespace

TGpsFormat GpsFormat() { return CurrentGpsFormat.load(); }
// Affects only coordinates formatted afterwards; texts already made keep the format they were made
// with.
void SetGpsFormat(TGpsFormat Value) { CurrentGpsFormat.store(Value); }

const QList<TTagEntry>& ExifTagTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ guarantees that a local static is initialised once even when several threads
    // arrive together, and building it here avoids depending on the order in which globals are set
    // up.
    static const QList<TTagEntry> table = MakeTable(ExifRows, std::size(ExifRows));
    return table;
}

const QList<TTagEntry>& GpsTagTable()
{
    // The same one-time construction as in ExifTagTable, but independent of it: asking for one
    // table does not build the other.
    static const QList<TTagEntry> table = MakeTable(GpsRows, std::size(GpsRows));
    return table;
}

// Puts a blank before a capital only when the character before it is not a capital, which keeps
// abbreviations together: "YCbCrPositioning" becomes "YCb Cr Positioning". Digits and signs count
// as non-capitals, so "T4Options" becomes "T4 Options".
QString SplitCamelCase(const QString& Name)
{
    // Only A to Z count. An accented capital would not start a new word.
    const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    QString s;
    for (qsizetype i = 0; i < Name.size(); ++i) {
        // The test for i > 0 comes first: it prevents a leading blank and also keeps Name[i - 1]
        // from reading before the start.
        if (i > 0 && capital(Name[i]) && !capital(Name[i - 1]))
            s += u' ';
        s += Name[i];
    }
    return s;
}

// The size of one component, indexed by the TIFF field type. Types 5 and 10 are rationals, made of
// two 4-byte halves, hence 8. To get the size of a whole value, multiply by its component count.
int TiffFormatBytes(int Format)
{
    static const int bytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    // The limit must follow the array, whose last index is 12. Type 0 and unknown types both give
    // 0, so a caller has to rule out 0 before dividing by the result.
    return Format >= 0 && Format <= 12 ? bytes[Format] : 0;
}

// Looks up Value in a "number:text" list and returns its text, or an empty string when no entry
// matches; the caller has to choose what to show then.
QString DecodeCode(const QString& Code, const QString& Value)
{
    // The added commas let the first and last entries be found and cut like those in the middle.
    const QString list = u',' + Code + u',';
    // The comma in front and the colon behind force a match on the whole number. Without the
    // comma, value 7 would hit the entry "17:" of LightSource; without the colon, value 1 would
    // hit "10:".
    const QString key = u',' + Value.trimmed() + u':';
    const qsizetype at = list.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype from = at + key.size();
    // For "0:sBW,1:sRGB" and value 1, the framed list is ",0:sBW,1:sRGB,": the key is found at 6,
    // the text starts at 9 and the next comma is at 13, so 4 characters, "sRGB", are taken. The
    // comma added at the end guarantees that this search succeeds for the last entry too.
    return list.mid(from, list.indexOf(u',', from) - from);
}

// Reads "n/d", or a whole number, a blank and "n/d". Anything else gives 0, including a number
// without a slash and a zero divisor, so callers cannot tell a true zero from a text that could
// not be read.
double ParseFraction(const QString& Text)
{
    QString s = Text.trimmed();
    double whole = 0;
    // The text is trimmed already, so a blank found here lies inside it and parts the whole number
    // from the fraction. What stands before it must be a number by itself, otherwise the result is
    // 0.
    const qsizetype blank = s.indexOf(u' ');
    if (blank > 0) {
        bool ok = false;
        whole = s.left(blank).toDouble(&ok);
        if (!ok)
            return 0;
        s = s.mid(blank + 1).trimmed();
    }
    const qsizetype slash = s.indexOf(u'/');
    if (slash < 0)
        return 0;
    bool okN = false, okD = false;
    const double n = s.left(slash).trimmed().toDouble(&okN);
    const double d = s.mid(slash + 1).trimmed().toDouble(&okD);
    if (!okN || !okD || d == 0)
        return 0;
    // "1 1/2" gives (1 * 2 + 1) / 2 = 1.5. Without a whole part, whole is 0 and this is plain n /
    // d.
    return (whole * d + n) / d;
}

// Turns three rationals into hours, minutes and seconds: "14/1, 5/1, 30/1" gives "14:5:30". The
// numbers are not padded with zeros. Parts that are absent stay 0 and parts after the third are
// ignored.
QString FormatGpsTime(const QString& Text)
{
    const QStringList parts = Text.split(QStringLiteral(", "));
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        v[i] = ParseFraction(parts[i]);
    return Format(QStringLiteral("%0.0f:%0.0f:%0.0f"), {v[0], v[1], v[2]}, Fs());
}

// "2457/10" gives "245.7 m". Whether the height is above or below sea level is not told here; that
// is the value of a separate tag, GPSAltitudeRef.
QString FormatGpsAltitude(const QString& Text)
{
    // A rational of metres ("245/1"): whole metres as such, else to a decimetre.
    const double v = ParseFraction(Text);
    if (!std::isfinite(v))
        return Text;
    return Format(v == std::trunc(v) ? QStringLiteral("%0.0f m") : QStringLiteral("%0.1f m"), {v}, Fs());
}

// Brings the three rationals to degrees, minutes and seconds, then writes them in the current GPS
// format. The hemisphere is not part of the result, as it is held by the matching Ref tag.
QString FormatGpsCoord(const QString& Text)
{
    // All three rationals are read as given: seconds count also when the
    // minutes are zero. A value given as decimal degrees (or decimal
    // minutes) alone is split into the smaller units.
    const QStringList parts = Text.split(QStringLiteral(", "));
    double d = parts.size() > 0 ? ParseFraction(parts[0]) : 0;
    double m = parts.size() > 1 ? ParseFraction(parts[1]) : 0;
    double s = parts.size() > 2 ? ParseFraction(parts[2]) : 0;
    // Decimal degrees alone: each fraction must be taken before its value is cut, or it would be
    // lost. "6433/128, 0/1, 0/1" is 50.2578125 degrees, so m is 15.46875 and d becomes 50, then s
    // is 28.125 and m becomes 15.
    if (m == 0 && s == 0) {
        m = Frac(d) * 60;
        d = std::trunc(d);
        s = Frac(m) * 60;
        m = std::trunc(m);
    } else if (s == 0) {
        // Decimal minutes: "50/1, 1875/100, 0/1" has m = 18.75, which gives s = 45 and then m =
        // 18. Here too the fraction has to be read before the cut.
        s = Frac(m) * 60;
        m = std::trunc(m);
    }
    // Decimals down to about a centimetre on the ground: more are noise of
    // the receiver, and the text is read back as the photo's position.
    switch (GpsFormat()) {
    // Puts the parts together again, so that values given in any of the three ways end up alike:
    // 50, 15 and 28.125 give "50.2578125°".
    case gf_DD:
        return Format(QStringLiteral("%1.7f°"), {d + (m + s / 60) / 60}, Fs());
    // Seconds are folded into the minutes: 50, 15 and 28.125 give "50° 15.46875'".
    case gf_DM:
        return Format(QStringLiteral("%0.0f° %1.5f'"), {d, m + s / 60}, Fs());
    // Leaves the switch for the return below it, which therefore also serves a value outside the
    // three cases.
    case gf_DMS:
        break;
    }
    return Format(QStringLiteral("%0.0f° %0.0f' %0.3f\""), {d, m, s}, Fs());
}

// The code of a character, not a digit in it, selects a component name: the codes 1, 2 and 3 in a
// row give "YCbCr". Code 0 stands for no component and adds nothing.
QString DecodeComponents(const QString& Text)
{
    static const char* const names[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
    QString s;
    for (qsizetype i = 1; i <= 4 && i < Text.size(); ++i) {
        const int v = Text[i].unicode();
        // Guards the array index, since a character can hold far more than 6. Unknown codes are
        // left out rather than reported.
        if (v >= 1 && v <= 6)
            s += QLatin1String(names[v]);
    }
    return s;
}

// The stored value is a base-2 logarithm, with the time being 2 to the power of minus that value:
// "3/1" gives 1/8 s and the text "0.1250 sec (1/8)".
QString FormatShutterSpeed(const QString& Text)
{
    const double t = 1 / std::pow(2.0, ParseFraction(Text));
    QString s = Format(QStringLiteral("%4.4f sec"), {t}, Fs());
    // The fraction is added only from half a second down. For longer times its rounded divisor
    // would mislead: 0.7 s would read as 1/1.
    if (t <= 0.5)
        s += Format(QStringLiteral(" (1/%d)"), {int(std::llround(1 / t))}, Fs());
    return s;
}

// The value is a set of bit fields, each adding its own words. 93 is 64 + 16 + 8 + 4 + 1 and gives
// "On, no strobe return, auto mode, red-eye reduction". A text that is no integer counts as 0 and
// gives "Off".
QString FormatFlash(const QString& Text)
{
    const int v = Text.trimmed().toInt();
    QString s = v & 1 ? QStringLiteral("On") : QStringLiteral("Off");
    // Two bits form one field here, so the cases are its values in place, unshifted, and exclude
    // one another. 0 adds no words.
    switch (v & 6) {
    case 2: s += QStringLiteral(", UNKNOWN"); break;
    case 4: s += QStringLiteral(", no strobe return"); break;
    case 6: s += QStringLiteral(", strobe return"); break;
    }
    // Again a two-bit field: 24 means both bits set and is a mode of its own, not forced and
    // suppressed together. The bits 32 and 64 below are independent flags, so they are tested
    // singly.
    switch (v & 24) {
    case 8: s += QStringLiteral(", forced"); break;
    case 16: s += QStringLiteral(", surpressed"); break;
    case 24: s += QStringLiteral(", auto mode"); break;
    }
    if (v & 32)
        s += QStringLiteral(", no flash function");
    if (v & 64)
        s += QStringLiteral(", red-eye reduction");
    return s;
}

// An EXIF user comment starts with 8 bytes that name its character set; they are dropped without
// being looked at. A text of 8 characters or fewer gives an empty string.
QString SkipCharCode(const QString& Text) { return Text.mid(8); }

// The value arrives as a list of decimal byte numbers, two to a character with the low byte first:
// "72,0,105,0,0,0" gives "Hi".
QString FormatXPText(const QString& Text)
{
    const QStringList values = Text.split(u',');
    QString s;
    // Steps from low byte to low byte. The limit counts bytes, so at most 64 characters are taken
    // from a long value.
    for (qsizetype i = 0; i < values.size() && i < 128; i += 2) {
        // A zero is skipped and does not end the loop, so the closing zero character leaves no
        // trace in the text. An entry that is no number reads as 0 and is skipped as well.
        const int v = values[i].trimmed().toInt();
        if (v != 0)
            s += QChar(char16_t(v & 0xFF));
    }
    return s;
}

#pragma once
// The settings of the document module that the configuration manager keeps
// for it (section "Environment\Documents" and below) and hands out as one
// copy. QtCore only.
#include "kernel/base/CommonTypes.h"

#include <array>
#include <cstdint>

// Stored as one byte: never reorder.
enum TVideoPlugin : uint8_t { vpWindowsMediaPlayer, vpRealPlayer, vpQuickTimePlayer };
constexpr int VideoPluginCount = vpQuickTimePlayer + 1;

// A question with two preset answers besides asking: the first three values
// of TTriStateCollision (gcsRequest, gcsOverwriteAll, gcsSkipAll).
using TTwoStateCollision = TTriStateCollision;

// The kinds of documents whose preview opens by itself, in this order:
// unsupported, picture, Word, Excel, PDF, video, text, RTF, HTML, video
// calibration, URL, audio.
constexpr int DocumentKindCount = 12;

struct TDocumentCfg
{
    uint32_t MaxDocumentSize = 5000; // kB; 0 no limit
    uint32_t MaxPictureSize = 1024;  // px; 0 no limit
    std::array<bool, DocumentKindCount> AutoPreview{false, true, false, false, true, false,
                                                    true,  false, true, true,  true, true};
    TVideoPlugin VideoPlugin = vpWindowsMediaPlayer;
    bool VideoAutoStart = true;
    bool UseInternalFLVPlayer = true;
    bool NewDocumentDlg = false;
    TTriStateCollision LoadOverwrite = gcsRequest;
    // A photo is made smaller only when the user says so: by default the
    // question is asked, reducing always is the user's own setting.
    TTwoStateCollision LoadResize = gcsRequest;
    TTriStateCollision LoadAllowDuplicity = gcsInsertAll;
    TTwoStateCollision LoadDeleteSource = gcsSkipAll;
    TTriStateCollision SaveOverwrite = gcsRequest;
    TTwoStateCollision ModifyPictures = gcsOverwriteAll;
    TTwoStateCollision PasteOverwrite = gcsRequest;
    TTwoStateCollision PasteCopy = gcsOverwriteAll;
    TTwoStateCollision PasteLink = gcsRequest;

    bool operator==(const TDocumentCfg&) const = default;
};

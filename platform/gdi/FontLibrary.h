// The process's FreeType library and fontconfig configuration, and the faces they open. Only this folder's
// sources include it.
#pragma once

#include "platform/gdi/FontMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Platform::Gdi {

struct FaceMatch {
    FT_Face face = nullptr;
    bool bold = false;   // the design itself is bold
    bool italic = false; // the design itself slants
};

class CFontLibrary {
public:
    static CFontLibrary& GetInstance();

    CFontLibrary(const CFontLibrary&) = delete;
    CFontLibrary& operator=(const CFontLibrary&) = delete;
    ~CFontLibrary();

    // A face is not safe to use from two threads: every use of a face or of the library holds this.
    std::mutex& GetMutex() { return m_Mutex; }
    FT_Library GetLibrary() { return m_Library; }

    // The face fontconfig chooses for the family (UTF-8; empty for the default), the weight (0..1000, 0
    // normal) and the slant, preferring faces for Japanese text when japanese is set. Faces stay open for
    // the life of the process. False when fontconfig finds nothing FreeType can open. Hold the mutex.
    bool Match(const std::string& family, bool japanese, int weight, bool italic, FaceMatch* match);

private:
    CFontLibrary();

    FT_Face _OpenFace(const std::string& file, int index);

    std::mutex m_Mutex;
    FT_Library m_Library = nullptr;
    FcConfig* m_Config = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> m_Faces;
    std::map<std::string, FaceMatch> m_Matches;
};

// The design metrics of a scalable face.
FaceDesign ReadFaceDesign(FT_Face face);

} // namespace Platform::Gdi

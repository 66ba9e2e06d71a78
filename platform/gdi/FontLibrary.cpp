// Face lookup through fontconfig and faces opened with FreeType.
#include "platform/gdi/FontLibrary.h"

#include FT_TRUETYPE_TABLES_H

namespace Platform::Gdi {
namespace {

constexpr int kNormalWeight = 400;
constexpr int kFirstBoldWeight = 600;

} // namespace

CFontLibrary& CFontLibrary::GetInstance() {
    static CFontLibrary instance;
    return instance;
}

CFontLibrary::CFontLibrary() {
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
    }
    m_Config = FcInitLoadConfigAndFonts();
}

CFontLibrary::~CFontLibrary() {
    for (auto& [key, face] : m_Faces) {
        FT_Done_Face(face);
    }
    if (m_Library != nullptr) {
        FT_Done_FreeType(m_Library);
    }
    if (m_Config != nullptr) {
        FcConfigDestroy(m_Config);
    }
}

FT_Face CFontLibrary::_OpenFace(const std::string& file, int index) {
    const auto key = std::make_pair(file, index);
    auto found = m_Faces.find(key);
    if (found != m_Faces.end()) {
        return found->second;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(m_Library, file.c_str(), index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    m_Faces.emplace(key, face);
    return face;
}

bool CFontLibrary::Match(const std::string& family, bool japanese, int weight, bool italic,
                         FaceMatch* match) {
    if (m_Library == nullptr || m_Config == nullptr) {
        return false;
    }
    const int requestedWeight = weight <= 0 ? kNormalWeight : weight;
    const std::string key = family + '\n' + (japanese ? "ja" : "") + '\n' + std::to_string(requestedWeight) +
                            (italic ? "\ni" : "\nr");
    auto known = m_Matches.find(key);
    if (known != m_Matches.end()) {
        *match = known->second;
        return true;
    }

    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    if (japanese) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(requestedWeight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(m_Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    int index = 0;
    int foundWeight = FC_WEIGHT_REGULAR;
    int foundSlant = FC_SLANT_ROMAN;
    FaceMatch made;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &foundWeight);
        FcPatternGetInteger(found, FC_SLANT, 0, &foundSlant);
        // The configuration may answer a bold or slanted request with a regular face and a note to make it
        // bold (embolden) or slant it (a matrix); such a face is drawn as the regular design it is.
        FcBool embolden = FcFalse;
        FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
        FcMatrix* matrix = nullptr;
        const bool slanted = FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch;
        made.face = _OpenFace(reinterpret_cast<const char*>(file), index);
        made.bold = foundWeight >= FcWeightFromOpenType(kFirstBoldWeight) && embolden != FcTrue;
        made.italic = foundSlant != FC_SLANT_ROMAN && !slanted;
    }
    FcPatternDestroy(found);
    if (made.face == nullptr) {
        return false;
    }
    m_Matches.emplace(key, made);
    *match = made;
    return true;
}

FaceDesign ReadFaceDesign(FT_Face face) {
    FaceDesign design;
    design.unitsPerEm = face->units_per_EM;
    design.ascender = face->ascender;
    design.descender = -face->descender;
    if (design.ascender + design.descender <= 0) {
        design.ascender = static_cast<int32_t>(face->bbox.yMax);
        design.descender = static_cast<int32_t>(-face->bbox.yMin);
    }
    // FreeType gives the underline's centre; the design states its top.
    design.underlineThickness = face->underline_thickness;
    design.underlineTop = face->underline_position + face->underline_thickness / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF) {
        design.averageWidth = os2->xAvgCharWidth;
        design.strikeoutTop = os2->yStrikeoutPosition;
        design.strikeoutThickness = os2->yStrikeoutSize;
    }
    return design;
}

} // namespace Platform::Gdi

// The comment overlay's texts: the comment file of numbered blocks and the inline lines of the talk commands.
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/math/Random.h"
#include "engine/gamelibrary/talk/CommentManager.h"

#include <algorithm>
#include <string_view>

namespace QuonGameSDK4th::GameLibrary {

namespace {

using Base::Auxiliary::IsSJISLeadByte;
using Base::Auxiliary::StringToInt;

struct NamedColor {
    std::string_view name;
    uint32_t argb;
};

// Names are matched exactly, including case. The entries carry full alpha, as do the fallbacks in
// ColorFromName.
constexpr NamedColor kColors[] = {
    {"white", 0xFFFFFFFFu},  {"white2", 0xFFCCCC99u},  {"red", 0xFFFF0000u},    {"red2", 0xFFCC0033u},
    {"pink", 0xFFFF8080u},   {"pink2", 0xFFFF33CCu},   {"orange", 0xFFFFC000u}, {"orange2", 0xFFFF6600u},
    {"yellow", 0xFFFFFF00u}, {"yellow2", 0xFF999900u}, {"green", 0xFF00FF00u},  {"green2", 0xFF00CC66u},
    {"cyan", 0xFF00FFFFu},   {"cyan2", 0xFF00CCCCu},   {"blue", 0xFF0000FFu},   {"blue2", 0xFF3399FFu},
    {"purple", 0xFFC000FFu}, {"purple2", 0xFF663300u}, {"black", 0xFF000000u},  {"black2", 0xFF666666u},
};

// A block's head line holds the mark, number, minimum and maximum wait; a comment line holds text,
// size, colour and second colour.
constexpr int kBlockFields = 4;
// Fields in order: text, delay, height, three parts of the first colour, three of the second, and
// size.
constexpr int kInlineFields = 10;
const std::string kOpenMark = "《";
const std::string kCloseMark = "》";

// The inline fields fall back to their default when empty or "-1".
bool IsDefault(const std::string& field) {
    return field.empty() || field == "-1";
}

int32_t FieldOr(const std::string& field, int32_t fallback) {
    return IsDefault(field) ? fallback : StringToInt(field);
}

// Takes three consecutive fields as red, green and blue: 255, 128, 0 gives 0xFFFF8000. Given
// values are cut to their low byte (300 becomes 44), so adding never carries into the next part;
// the fallback is not cut and must itself be within 0..255.
uint32_t ColorFromFields(const std::string* rgb, uint32_t fallback) {
    uint32_t color = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t part =
            IsDefault(rgb[i]) ? fallback : static_cast<uint32_t>(StringToInt(rgb[i])) & 0xFFu;
        color += part << (8 * (2 - i));
    }
    return color;
}

// The marks come off only when they stand as whole characters: a trail byte followed by the mark's second
// byte is not a closing mark.
std::string WithoutMarks(std::string text) {
    if (text.rfind(kOpenMark, 0) == 0) {
        text.erase(0, kOpenMark.size());
    }
    size_t last = std::string::npos;
    // Walks by whole characters from the start, because a byte seen from the end cannot tell
    // whether it is a trail byte. An empty text leaves no last character and passes through.
    for (size_t i = 0; i < text.size(); i += IsSJISLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1) {
        last = i;
    }
    if (last != std::string::npos && text.compare(last, std::string::npos, kCloseMark) == 0) {
        text.erase(last);
    }
    return text;
}

} // namespace

uint32_t CCommentManager::ColorFromName(const std::string& name, bool second) {
    const auto found = std::find_if(std::begin(kColors), std::end(kColors),
                                    [&name](const NamedColor& c) { return c.name == name; });
    if (found != std::end(kColors)) {
        return found->argb;
    }
    // An unknown or empty name gives white for the first colour and black for the second.
    return second ? 0xFF000000u : 0xFFFFFFFFu;
}

int32_t CCommentManager::SizeFromName(const std::string& name) {
    if (name == "big") {
        return 48;
    }
    if (name == "small") {
        return 32;
    }
    return 40;
}

void CCommentManager::_ReadFile(const std::string& fileName) {
    Base::File::CScriptReader reader;
    if (!reader.Load(fileName)) {
        return;
    }
    std::string fields[kBlockFields];
    CommentBlock* block = nullptr;
    while (reader.ReadLine(fields, kBlockFields)) {
        if (fields[0] == "#p") {
            m_CommentDataList.push_back(
                {StringToInt(fields[1]), StringToInt(fields[2]), StringToInt(fields[3]), {}});
            // The pointer stays good while lines are added, since a list does not move its
            // elements. A new head line also ends the previous block, even without a closing mark.
            block = &m_CommentDataList.back();
        } else if (fields[0] == "##") {
            // Lines from here to the next head line belong to no block and are ignored.
            block = nullptr;
        } else if (block != nullptr) {
            const auto index = static_cast<int32_t>(block->m_Lines.size());
            block->m_Lines.push_back({index, fields[0], 0, SizeFromName(fields[1]),
                                      ColorFromName(fields[2], false), ColorFromName(fields[3], true)});
        }
    }
}

void CCommentManager::AddInlineComments(const std::string& text) {
    Base::File::CScriptReader reader;
    if (!reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()))) {
        return;
    }
    Base::Math::CRandom random;
    std::string fields[kInlineFields];
    // The line number also advances for lines that fail to render, so a dropped line leaves the
    // automatic delays of the later ones unchanged.
    for (int32_t line = 0; reader.ReadLine(fields, kInlineFields); ++line) {
        int32_t delay = 0;
        if (IsDefault(fields[1])) {
            const int64_t drawn = int64_t{random.GenRand() % 40} + int64_t{120} * line - 20;
            delay = static_cast<int32_t>(std::clamp<int64_t>(drawn, 0, INT32_MAX));
        } else {
            delay = StringToInt(fields[1]);
        }
        auto comment = std::make_unique<CCommentTexture_Delay>();
        // A line that cannot be rendered would never finish and so hold the inline list for good.
        if (!comment->Create(WithoutMarks(fields[0]), ColorFromFields(&fields[3], 255),
                             ColorFromFields(&fields[6], 0), delay, 0, FieldOr(fields[9], 40))) {
            continue;
        }
        // A height left out goes in as -1; Update picks a row for a comment that reports that it
        // needs placement.
        comment->SetPos(kStartX, FieldOr(fields[2], -1));
        m_Inline.push_back(std::move(comment));
        // Counts only comments that entered the list, because Update compares this number with
        // those it has removed.
        ++m_InlineAdded;
    }
}

} // namespace QuonGameSDK4th::GameLibrary
